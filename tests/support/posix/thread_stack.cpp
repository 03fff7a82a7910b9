#include "thread_stack.h"

#include <pthread.h>

namespace {

struct Run {
    const std::function<void()>& work;
    bool returned;
};

void* runWork(void* run) {
    static_cast<Run*>(run)->work();
    static_cast<Run*>(run)->returned = true;
    return nullptr;
}

} // namespace

bool runWithStack(size_t bytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    Run run{work, false};
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                         pthread_create(&thread, &attributes, runWork, &run) == 0;
    pthread_attr_destroy(&attributes);
    return started && pthread_join(thread, nullptr) == 0 && run.returned;
}
