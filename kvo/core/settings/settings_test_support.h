#pragma once
// Test fixture of the settings store: a profile file in a fresh folder and
// one of each object the store fills.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kvo/core/settings/settings_store.h"
#include "testing/test_support.h"

namespace kvo::settings::test {

// One set of the objects the store loads and saves.
struct Objects {
    CNavTools nav;
    CFuelEngine fuel;
    HubStoredValues hub;
    ChartViewStoredValues view;
    WanServerSettings wan;
    TargetDisplaySettings targets;
    SerialPortSettings ports;
    OutputPortSettings outputs;
    SettingsStoreTargets t{nav, fuel, hub, view, wan, targets, ports, outputs, nullptr};
};

class SettingsStoreTest : public ::testing::Test {
  protected:
    std::filesystem::path File(const std::string& name = "kvo.ini") const { return m_Dir / name; }

    // A profile holding `ini` (the profile file's own text).
    std::unique_ptr<kvo::profile::ProfileStore> Profile(const std::string& ini,
                                                        const std::string& name = "kvo.ini") {
        kvo::testing::WriteFileText(File(name), ini);
        return std::make_unique<kvo::profile::ProfileStore>(File(name));
    }

    // Load `ini` as the chart view does at start, then save into a fresh
    // profile; returns that profile's text.
    std::string LoadThenSave(const std::string& ini, Objects& o) {
        auto in = Profile(ini, "in.ini");
        LoadSettings(*in, o.t);
        LoadPanelSwitches(*in, o.view);
        std::filesystem::remove(File("out.ini"));
        kvo::profile::ProfileStore out(File("out.ini"));
        EXPECT_TRUE(SaveSettings(out, o.t));
        return kvo::testing::ReadFileText(File("out.ini"));
    }

    kvo::testing::TempDir m_Dir;
};

}  // namespace kvo::settings::test
