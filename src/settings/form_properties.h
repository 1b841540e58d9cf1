#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/records.h"
#include "settings/interface_properties.h"

namespace tarn {

// The property number that carries each part of one window's look; a part without a number is
// none of that window's business.
struct FormPropertyNumbers {
  std::optional<int32_t> storeLastPosition = {};
  std::optional<int32_t> toolBarVisible = {};
  std::optional<int32_t> backgroundColor = {};
  std::optional<int32_t> fontColor = {};
  std::optional<int32_t> top = {}, left = {}, height = {}, width = {};
};

// The numbers each window applies, read with its own form name.
inline constexpr FormPropertyNumbers kForm1Numbers{.toolBarVisible = 1,
                                                   .backgroundColor = 2,
                                                   .fontColor = 3,
                                                   .top = 4,
                                                   .left = 5,
                                                   .height = 6,
                                                   .width = 7};
inline constexpr FormPropertyNumbers kFormPlayerNumbers{
    .backgroundColor = 16, .fontColor = 17, .top = 12, .left = 13, .height = 14, .width = 15};
// The settings window reads every window's rows and shows the switch and the main window's look;
// its own place comes from its own rows, where only the top and left matter.
inline constexpr FormPropertyNumbers kFormMonitorSettingsNumbers{
    .storeLastPosition = 0, .toolBarVisible = 1, .backgroundColor = 2, .fontColor = 3};
inline constexpr FormPropertyNumbers kFormMonitorSettingsPlace{.top = 8, .left = 9};

// What a window's stored properties ask of it. A later entry of a number wins over an earlier one.
struct FormProperties {
  std::optional<bool> storeLastPosition = {};
  std::optional<bool> toolBarVisible = {};
  std::optional<InterfaceColor> backgroundColor = {};
  std::optional<InterfaceColor> fontColor = {};
  std::optional<int> top = {}, left = {}, height = {}, width = {};
  // One line per entry whose value is no value of its kind; that entry is left out, the others
  // still apply, so one bad text does not leave the window half set up.
  std::vector<std::string> problems = {};
};

FormProperties ReadFormProperties(const TA_INTERFACE_PRTY& properties,
                                  const FormPropertyNumbers& numbers);

// Once the rest is applied: one error naming every value that was left out, when there is any.
void ReportLeftOutProperties(const std::vector<std::string>& problems);

}  // namespace tarn
