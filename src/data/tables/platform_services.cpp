/*
 * Gives callers a PlatformServices object by reading an atomic pointer, with a function-local
 * static as the answer while that pointer is null. Installing swaps the pointer only, so a
 * reference fetched earlier still points at the former object.
 */
#include "data/tables/platform_services.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <random>

namespace velmora {

namespace {

std::string randomUuid() {
    std::random_device rd;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t v = rd();
        for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(v >> (8 * j));
    }
    // Bytes 6 and 8 keep their random low bits and get fixed high ones: 0xAB becomes 0x4B in byte
    // 6, and 0xEB becomes 0xAB in byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0x0F]);
    }
    return out;
}

std::atomic<PlatformServices*> g_installed{nullptr};

PlatformServices& standIn() {
    static StandInPlatformServices s;
    return s;
}

}  // namespace

StandInPlatformServices::StandInPlatformServices() : advertisingId_(randomUuid()) {}

PlatformServices& platformServices() {
    PlatformServices* p = g_installed.load(std::memory_order_acquire);
    return p != nullptr ? *p : standIn();
}

void setPlatformServices(PlatformServices* services) { g_installed.store(services, std::memory_order_release); }

}  // namespace velmora
