/*
 * Registers one engine's text source and platform services with the game through plain pointers,
 * so the destructor withdraws them before the members that own them are freed.
 */
#include "app/bindings/game_bindings.hpp"

#include "app/bindings/language_text_source.hpp"
#include "app/bindings/services_bridge.hpp"
#include "core/language.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/platform_services.hpp"
#include "engine/engine.hpp"

namespace velmora {

GameBindings::GameBindings(Engine& engine)
    : text_(std::make_unique<LanguageTextSource>(engine.language())),
      services_(std::make_unique<PlatformServicesBridge>(engine.platform())) {
    setTextSource(text_.get());
    setPlatformServices(services_.get());
}

GameBindings::~GameBindings() {
    if (analytics_) setAnalyticsSink(nullptr);
    setPlatformServices(nullptr);
    setTextSource(nullptr);
}

void GameBindings::writeAnalyticsTo(const std::filesystem::path& file) {
    auto sink = std::make_unique<JsonLinesAnalyticsSink>(file);
    setAnalyticsSink(sink.get());
    // The move frees an earlier sink, so the new one is registered first.
    analytics_ = std::move(sink);
}

}  // namespace velmora
