#include "ads/Analytics.h"

#include "ads/GuardedCall.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/AnalyticsService.h"

namespace cp {

Analytics::Registration Analytics::instance;

void Analytics::Logger::Quenta(const std::string& STRING) const {
  AnalyticsService::LogEvent(STRING);
}

const Analytics::Logger* Analytics::Registration::Get() const {
  static const Logger logger;
  return session_ != 0 && session_ == AnalyticsService::Session() ? &logger : nullptr;
}

const Analytics::Logger* Analytics::Registration::operator->() const {
  const Logger* logger = Get();
  if (!logger) throw ScriptFault("no analytics logger is registered");
  return logger;
}

void Analytics::Start() {
  instance.session_ = AnalyticsService::Session();
  if (AnalyticsService::DependencyCheckStarted()) return;
  AnalyticsService::CheckAndFixDependenciesAsync([](AnalyticsService::DependencyStatus) {
    // Whatever the check found, the application object is asked for. After a failed check that
    // fails inside the kit: the logger stays unavailable and events are dropped.
    GuardedCall(nullptr, "Analytics start-up", [] { AnalyticsService::DefaultApp(); });
  });
}

void Analytics::Quenta(const std::string& STRING) { AnalyticsService::LogEvent(STRING); }

void Analytics::Describe(TypeBuilder<Analytics>& t) { t.Op("Quenta", &Analytics::Quenta); }

}  // namespace cp
