#include "app/catalogue/AddonDownload.h"

#include "app/catalogue/DownloadCheck.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PartialDownload.h"

#include <system_error>
#include <utility>

using platform::HttpResult;
using platform::Log;

AddonDownload::AddonDownload(platform::HttpClient& client, std::filesystem::path downloads, WorkerOffload work)
    : http(client), folder(std::move(downloads)), offload(std::move(work))
{}

AddonDownload::~AddonDownload()
{
    if (request)
        http.Cancel(request);
}

void AddonDownload::Start(std::string address, CatalogueFile promised)
{
    bool same = address == url && promised.sha256 == expected.sha256 && promised.size == expected.size;
    if (same && (state == State::Ready || state == State::Downloading || state == State::Checking))
        return;
    if (request)
        http.Cancel(request);
    request.reset();
    ++*generation;
    url = std::move(address);
    expected = std::move(promised);
    failure = Failure::None;
    status = 0;
    file.clear();
    if (IsFinished(folder, url))
        Check(platform::PartialDownload(folder, url).FinishedPath(), true);
    else
        Fetch();
}

bool AddonDownload::IsFinished(const std::filesystem::path& folder, const std::string& url)
{
    std::error_code error;
    return std::filesystem::exists(platform::PartialDownload(folder, url).FinishedPath(), error);
}

void AddonDownload::Fetch()
{
    state = State::Downloading;
    // Capped at the promised size: a server sending more is not sending the promised file.
    request = http.Download(url, folder, expected.size);
}

void AddonDownload::Cancel()
{
    if (state != State::Downloading)
        return;
    http.Cancel(request);
    request.reset();
    state = State::Idle;
}

std::uint64_t AddonDownload::BytesReceived() const
{
    if (state == State::Checking || state == State::Ready)
        return expected.size;
    return request ? request->BytesReceived() : 0;
}

void AddonDownload::Poll()
{
    if (state != State::Downloading || !request || !request->IsDone())
        return;
    std::shared_ptr<platform::HttpRequest> done = std::move(request);
    switch (done->Result()) {
    case HttpResult::Success: Check(done->File(), false); return;
    case HttpResult::Cancelled: state = State::Idle; return;
    case HttpResult::NoNetwork: Fail(Failure::NoNetwork, done->Error()); return;
    case HttpResult::ServerRefused:
        status = done->StatusCode();
        Fail(Failure::ServerRefused, done->Error());
        return;
    case HttpResult::CutShort: Fail(Failure::CutShort, done->Error()); return;
    case HttpResult::TooLarge: Fail(Failure::NotAsPromised, done->Error()); return;
    case HttpResult::StorageError: Fail(Failure::NotStored, done->Error()); return;
    default: Fail(Failure::Other, done->Error()); return;
    }
}

void AddonDownload::Check(std::filesystem::path candidate, bool fetchWhenRefused)
{
    state = State::Checking;
    auto checked = std::make_shared<platform::Status>();
    std::weak_ptr<std::uint64_t> alive = generation;
    std::uint64_t made = *generation;
    offload(
        [checked, candidate, promised = expected] {
            *checked = DownloadCheck::File(promised, candidate);
            // Not the promised file: gone, so that nothing takes it for the add-on later.
            if (!*checked && checked->GetError().kind == platform::ErrorKind::Invalid) {
                std::error_code ignored;
                std::filesystem::remove(candidate, ignored);
            }
        },
        [this, checked, candidate, alive, made, fetchWhenRefused] {
            auto current = alive.lock();
            if (!current || *current != made)
                return;
            if (*checked) {
                file = candidate;
                state = State::Ready;
                return;
            }
            // A file an earlier run finished that is not this version's: fetch this one.
            if (fetchWhenRefused) {
                Fetch();
                return;
            }
            Fail(checked->GetError().kind == platform::ErrorKind::Invalid ? Failure::NotAsPromised : Failure::NotStored,
                 checked->GetError().Message());
        });
}

void AddonDownload::Fail(Failure why, std::string cause)
{
    Log::Error("The add-on at " + url + " could not be downloaded: " + cause);
    failure = why;
    state = State::Failed;
}
