#include "app/exit_step.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace kavro {

namespace {

// Trivially destroyed, so that they outlast every destructor that exit()
// runs. exit() may come on any thread, so the armed step is atomic; its
// thread is set before it is armed.
std::atomic<ExitStep*> g_armed{nullptr};
std::thread::id g_armedThread;

}  // namespace

ExitStep::ExitStep(std::function<void()> step) : m_step(std::move(step)) {
    // exit() handlers cannot be taken back, so one is registered for the
    // life of the process and finds whichever step is armed. Should the
    // registration fail (out of memory), the program runs as before, only
    // without the step.
    static std::once_flag registration;
    std::call_once(registration, [] { std::atexit(&ExitStep::runArmedStep); });
    g_armedThread = std::this_thread::get_id();
    g_armed = this;
}

ExitStep::~ExitStep() {
    ExitStep* armed = this;
    g_armed.compare_exchange_strong(armed, nullptr);
}

void ExitStep::runArmedStep() {
    // exit() on another thread may come while the armed thread still works
    // with what the step would touch; the step is left out then.
    if (g_armed.load() == nullptr || std::this_thread::get_id() != g_armedThread) return;
    if (ExitStep* const armed = g_armed.exchange(nullptr)) armed->m_step();
}

}  // namespace kavro
