#include "platform/tween/Tween.h"

#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Graphic.h"

#include <cmath>

namespace platform {

namespace {

void SetAlpha(Graphic& graphic, float alpha) { graphic.SetColor(graphic.GetColor().WithAlpha(alpha)); }

// A free coroutine, not a lambda: everything it uses lives in its own frame.
Job FadeAlphaJob(Weak<Graphic> target, float from, float to, float seconds, std::shared_ptr<const int> loopCount)
{
    double elapsed = 0;
    for (;;) {
        co_await Wait::NextFrame();
        Graphic* graphic = target.Get();
        if (!graphic)
            co_return;
        elapsed += Time::DeltaTime();
        int loops = *loopCount;
        bool endless = loops < 0;
        double total = static_cast<double>(seconds) * (loops > 1 ? loops : 1);
        if (seconds <= 0 || (!endless && elapsed >= total)) {
            SetAlpha(*graphic, to);
            co_return;
        }
        double progress = std::fmod(elapsed, static_cast<double>(seconds)) / seconds;
        SetAlpha(*graphic, from + (to - from) * static_cast<float>(progress));
    }
}

} // namespace

TweenHandle Tween::FadeAlpha(Graphic& graphic, float toAlpha, float seconds)
{
    MODSHELF_ASSERT_UI_THREAD(graphic.GetEngine().UiThread());
    auto loops = std::make_shared<int>(1);
    JobHandle job = graphic.GetEngine().Jobs().Start(
        FadeAlphaJob(Weak<Graphic>(&graphic), graphic.GetColor().a, toAlpha, seconds, loops), &graphic);
    return TweenHandle(std::move(job), std::move(loops));
}

} // namespace platform
