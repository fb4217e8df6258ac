#pragma once
// Runs work on a thread of a 1 MiB stack, as small as a worker thread's: a walk that takes a call
// per element of a chain as deep as a package or a model file can make it overflows it.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

namespace TestSupport {

inline void OnSmallStack(const std::function<void()>& fnWork)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1u << 20);
    pthread_t thread;
    const auto run = [](void* pWork) -> void* {
        (*static_cast<const std::function<void()>*>(pWork))();
        return nullptr;
    };
    ASSERT_EQ(0, pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&fnWork)));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace TestSupport
