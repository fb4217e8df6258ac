#pragma once
// A drive folder of the test's own: a fresh temporary folder mapped as "D:\", with helpers to
// lay files into it. The previous drive folder comes back when the fixture dies.
#include <string>
#include <string_view>

namespace TestSupport {

class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::string& HostFolder() const { return m_sFolder; }
    // Writes a file at a host-relative path ("Data/x.xmp"), creating its folders.
    std::string WriteFile(std::string_view sRelativePath, std::string_view sContents) const;
    std::string ReadFile(std::string_view sRelativePath) const;

private:
    std::string m_sFolder;
    std::string m_sPreviousFolder;
};

} // namespace TestSupport
