#include "platform/net/HttpClient.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/WebAddress.h"

#include <algorithm>
#include <string>

namespace platform {

HttpClient::HttpClient(Delivery mode, HttpSettings chosen) : delivery(mode), settings(chosen)
{
    worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(mutex);
        stopping.store(true, std::memory_order_relaxed);
    }
    workArrived.notify_all();
    cancelled.notify_all();
    worker.join();
    // Nobody will wait for idle any more: publish what was held, so no holder of a request waits for ever.
    for (auto& [request, outcome] : held)
        request->Complete(std::move(outcome));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpGetOptions options)
{
    return Queue(std::make_shared<HttpRequest>(std::move(url), HttpRequest::Order{std::move(options), {}}));
}

std::shared_ptr<HttpRequest> HttpClient::Download(std::string url, std::filesystem::path folder, std::uint64_t maxBytes)
{
    HttpGetOptions options;
    options.maxBytes = maxBytes;
    // An empty folder would make a GET of it; the folder the process runs in is what a relative "" means.
    if (folder.empty())
        folder = ".";
    return Queue(std::make_shared<HttpRequest>(std::move(url), HttpRequest::Order{options, std::move(folder)}));
}

std::shared_ptr<HttpRequest> HttpClient::Queue(std::shared_ptr<HttpRequest> request)
{
    if (!IsFetchableAddress(request->Url())) {
        request->Complete(
            HttpTransfer::Failed(HttpResult::AddressRefused, HttpTransfer::AddressRefusal(request->Url())));
        return request;
    }
    {
        std::lock_guard lock(mutex);
        queue.push_back(request);
        ++unfinished;
    }
    workArrived.notify_one();
    return request;
}

void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& request)
{
    bool wasQueued = false;
    {
        std::lock_guard lock(mutex);
        request->cancelled.store(true, std::memory_order_relaxed);
        auto found = std::find(queue.begin(), queue.end(), request);
        if (found != queue.end()) {
            queue.erase(found);
            wasQueued = true;
        }
    }
    cancelled.notify_all();
    if (wasQueued)
        Finish(request, HttpTransfer::Cancelled());
}

void HttpClient::WaitForIdle()
{
    std::vector<Finished> ready;
    {
        std::unique_lock lock(mutex);
        workEnded.wait(lock, [this] { return unfinished == 0; });
        ready.swap(held);
    }
    for (auto& [request, outcome] : ready)
        request->Complete(std::move(outcome));
}

bool HttpClient::Pause(const HttpRequest& request, std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex);
    auto ends = [&] { return Stopping() || request.cancelled.load(std::memory_order_relaxed); };
    return !cancelled.wait_for(lock, delay, ends);
}

void HttpClient::Run()
{
    // libcurl is opened at the first request, here on the worker, so that a run that downloads nothing never pays
    // for it and start-up never waits for it.
    const CurlLibrary* curl = nullptr;
    bool opened = false;
    std::string unusable;
    for (;;) {
        std::shared_ptr<HttpRequest> request;
        {
            std::unique_lock lock(mutex);
            workArrived.wait(lock, [this] { return Stopping() || !queue.empty(); });
            if (queue.empty())
                break;
            request = std::move(queue.front());
            queue.pop_front();
        }
        if (Stopping() || request->cancelled.load(std::memory_order_relaxed)) {
            Finish(std::move(request), HttpTransfer::Cancelled());
            continue;
        }
        if (!opened) {
            opened = true;
            curl = OpenCurlLibrary(&unusable);
        }
        if (!curl) {
            Finish(std::move(request), HttpTransfer::Failed(HttpResult::NoNetwork, unusable));
            continue;
        }
        HttpRequest& running = *request;
        HttpTransfer transfer(*curl, settings, running, delivery == Delivery::AsItArrives, stopping,
                              [this, &running](std::chrono::milliseconds delay) { return Pause(running, delay); });
        Finish(std::move(request), transfer.Run());
    }
}

void HttpClient::Finish(std::shared_ptr<HttpRequest> request, HttpRequest::Delivered outcome)
{
    // Done before it counts as ended, so that WaitForIdle returning means done.
    if (delivery == Delivery::AsItArrives)
        request->Complete(std::move(outcome));
    {
        std::lock_guard lock(mutex);
        if (delivery == Delivery::AtWaitForIdle)
            held.emplace_back(std::move(request), std::move(outcome));
        --unfinished;
    }
    workEnded.notify_all();
}

} // namespace platform
