// Compat: the few standard library parts the engine uses that not every toolchain it is built
// with has yet. The desktop's libstdc++ has them all and this header passes them through; the
// web build's libc++ 13 (emscripten) has coroutines only under std::experimental, no
// <memory_resource> and no floating-point std::to_chars, so those are supplied here with the same
// behaviour. Code spells these names instead of the standard ones where it needs them.
// Depends on: the standard library only.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
#define SHARDWICK_EXPERIMENTAL_COROUTINES 1
#else
#include <coroutine>
#endif

#if __has_include(<memory_resource>) && !defined(__EMSCRIPTEN__)
#include <memory_resource>
#define SHARDWICK_HAS_PMR 1
#endif

#if !defined(__EMSCRIPTEN__)
#include <charconv>
#endif

namespace engine::compat {

#ifdef SHARDWICK_EXPERIMENTAL_COROUTINES
template <class Promise = void>
using coroutine_handle = std::experimental::coroutine_handle<Promise>;
using suspend_always = std::experimental::suspend_always;
#else
template <class Promise = void> using coroutine_handle = std::coroutine_handle<Promise>;
using suspend_always = std::suspend_always;
#endif

// A pool for many small blocks of one owner, and the containers that draw from it.
#ifdef SHARDWICK_HAS_PMR
using PoolResource = std::pmr::unsynchronized_pool_resource;
template <class Key, class Value> using PoolMap = std::pmr::unordered_map<Key, Value>;
template <class T> using PoolVector = std::pmr::vector<T>;
#else
// Without <memory_resource> the blocks come from the general heap; the containers keep the same
// interface (constructed from a pool pointer) so that the code using them reads the same.
class PoolResource {};

template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    PoolAllocator(PoolResource* pool) noexcept : pool(pool) {}
    template <class U> PoolAllocator(const PoolAllocator<U>& other) noexcept : pool(other.pool) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const PoolAllocator<U>&) const noexcept { return false; }
    PoolResource* pool = nullptr;
};

template <class Key, class Value>
using PoolMap = std::unordered_map<Key, Value, std::hash<Key>, std::equal_to<Key>,
                                   PoolAllocator<std::pair<const Key, Value>>>;
template <class T> using PoolVector = std::vector<T, PoolAllocator<T>>;
#endif

// The shortest decimal text that reads back as the same float: 33 -> "33", 27.5 -> "27.5".
inline std::string ShortestText(float value) {
#ifndef __EMSCRIPTEN__
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    char buffer[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
#endif
}

// The shortest plain (never exponent) decimal text that reads back as the same double:
// 2.0 -> "2", 0.25 -> "0.25". Empty when it does not fit (a huge or non-finite value).
inline std::string FixedText(double value) {
#ifndef __EMSCRIPTEN__
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
#else
    char buffer[512];
    for (int digits = 0; digits <= 17; ++digits) {
        const int n = std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
        if (n < 0 || n >= 64) return {};
        if (std::strtod(buffer, nullptr) == value) return buffer;
    }
    return buffer;
#endif
}

} // namespace engine::compat
