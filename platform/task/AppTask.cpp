#include "platform/task/AppTask.h"

#include "platform/log/Log.h"

#include <utility>

namespace platform {

AppTask::AppTask(std::function<void()> report) : withoutWindow(std::move(report)) {}

void AppTask::MoveToBack()
{
    Log::Info("The app moved to the background.");
    if (minimiseWindow)
        minimiseWindow();
    else if (withoutWindow)
        withoutWindow();
}

void AppTask::SetWindowForm(std::function<void()> minimise) { minimiseWindow = std::move(minimise); }

} // namespace platform
