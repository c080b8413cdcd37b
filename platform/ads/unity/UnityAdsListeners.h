#pragma once

// What the second network's SDK reports, and to whom: the error kinds and the show completion states, and the three
// listener interfaces the app implements for initialisation, loads and shows. The SDK calls every listener
// operation on the UI thread, at the frame after what caused it. It holds listeners as plain pointers: a listener
// must outlive the calls the SDK still owes it.

#include <string>

namespace platform::unityads {

enum class UnityAdsInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class UnityAdsLoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class UnityAdsShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Timeout
};
enum class UnityAdsShowCompletionState { Skipped, Completed, Unknown };

class IUnityAdsInitializationListener {
public:
    virtual ~IUnityAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(UnityAdsInitializationError error, const std::string& message) = 0;
};

class IUnityAdsLoadListener {
public:
    virtual ~IUnityAdsLoadListener() = default;
    virtual void OnUnityAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnUnityAdsFailedToLoad(const std::string& placementId, UnityAdsLoadError error,
                                        const std::string& message) = 0;
};

class IUnityAdsShowListener {
public:
    virtual ~IUnityAdsShowListener() = default;
    virtual void OnUnityAdsShowFailure(const std::string& placementId, UnityAdsShowError error,
                                       const std::string& message) = 0;
    virtual void OnUnityAdsShowStart(const std::string& placementId) = 0;
    virtual void OnUnityAdsShowClick(const std::string& placementId) = 0;
    virtual void OnUnityAdsShowComplete(const std::string& placementId, UnityAdsShowCompletionState state) = 0;
};

} // namespace platform::unityads
