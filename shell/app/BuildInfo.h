#pragma once

#include <string>

namespace Quellmoor::Global
{
// The app version, build number and changelist number of this build.
class BuildInfo
{
public:
    static constexpr const char* kBuildNumberAssetName = "BuildNumber_Android";
    static constexpr const char* kCLNumberAssetName = "CL_Number";

    // The platform's app version; the two text resources, trimmed, where they exist.
    void InitBuildInfo();

    const std::string& AppVersion() const { return m_sAppVersion; }
    const std::string& BuildNumber() const { return m_sBuildNumber; }
    const std::string& ChangelistNumber() const { return m_sCLNumber; }
    // "V {0} ({1}, {2})" with the three values.
    std::string VersionLabel() const;
    // The version label and the build's fixed flags.
    std::string GameVersion() const;

private:
    std::string m_sAppVersion;
    std::string m_sBuildNumber = "000";
    std::string m_sCLNumber;
};
} // namespace Quellmoor::Global
