// One declared control of a settings page, as a program writes it.
#pragma once

#include <cstdint>
#include <string>

#include "settingspages/SettingsContainerModel.h"

inline TSettingsContainerControl Decl(int32_t ATab, int32_t AType, const std::string& AKey,
                                      const std::string& ADefault, int32_t ADefaultInt = 0) {
  TSettingsContainerControl c;
  c.TabIndex = ATab;
  c.ControlType = AType;
  c.Key = AKey;
  c.DefaultValue = ADefault;
  c.DefaultInt = ADefaultInt;
  return c;
}
