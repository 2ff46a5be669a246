// Runs every test in an engine context of its own, made before the test's fixture and dropped
// after it, so no service state (clocks, screen, data folder, ...) carries into the next test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/EngineContext.h"

namespace {

class FreshEngineContext : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { scope_ = std::make_unique<engine::EngineContext::Scope>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { scope_.reset(); }

 private:
  std::unique_ptr<engine::EngineContext::Scope> scope_;
};

// Before gtest_main's RUN_ALL_TESTS: the listeners take ownership.
const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngineContext);
  return true;
}();

}  // namespace
