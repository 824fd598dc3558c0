// Records what reaches the error callback while a test runs, in place of ending the program.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "framework/core/ErrorCallback.h"

// Swaps the global callback for its own lifetime and stores each reported text in static storage,
// as a plain function pointer carries no object. The destructor puts the earlier callback back but
// keeps the texts; the next construction clears them.
class ErrorRecorder {
public:
    ErrorRecorder() : saved(Vesk::ErrorCallback) {
        std::lock_guard lock(mutex());
        texts().clear();
        Vesk::ErrorCallback = record;
    }
    ~ErrorRecorder() { Vesk::ErrorCallback = saved; }

    // Returns a copy taken under the lock, so a report that arrives later cannot disturb it.
    static std::vector<std::wstring> Reports() {
        std::lock_guard lock(mutex());
        return texts();
    }

private:
    static void record(const wchar_t* text) {
        std::lock_guard lock(mutex());
        texts().emplace_back(text);
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::wstring>& texts() {
        static std::vector<std::wstring> t;
        return t;
    }

    Vesk::ErrorCallbackFunction saved;
};
