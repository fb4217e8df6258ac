/*
 * Prints a summary of a curve or spline file after the game's own reader has taken it in. Both
 * dump functions work alike: TDumpInput presents the host file as the stream the reader expects
 * and keeps the reason for a failure, which is copied to sError. Nothing is printed until the read
 * has succeeded, so a refused file leaves no partial output.
 */
#include "CurveDump.h"

#include "Game/Engine/Scene/Bezier.h"
#include "TAV/Core/Stream.h"
#include "TAV/Splines/HermiteCurve.h"

#include <cerrno>
#include <cstring>

namespace {

// A host file read whole; the first error reported through it is kept.
class TDumpInput : public IInputStream {
public:
    // Only the pointer to the path is kept, so the path must outlive this object. errno is read
    // straight after the failed open, before another call can change it.
    explicit TDumpInput(const char* pPath) : m_pPath(pPath), m_pFile(std::fopen(pPath, "rb"))
    {
        if (m_pFile == nullptr)
            m_sError = std::strerror(errno);
    }
    ~TDumpInput()
    {
        if (m_pFile != nullptr)
            std::fclose(m_pFile);
    }
    TDumpInput(const TDumpInput&) = delete;
    TDumpInput& operator=(const TDumpInput&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    const std::string& GetError() const { return m_sError; }

    const char* GetName() const override { return m_pPath; }
    // Later messages are dropped, so the first cause survives. Returning false lets a caller
    // report and fail in one statement.
    bool Error(const char* pMessage) override
    {
        if (m_sError.empty())
            m_sError = pMessage;
        return false;
    }
    // Returns the bytes actually read, fewer than asked at the end of the file. The file must be
    // open, which the dump functions check first.
    uint32_t Read(void* pBuffer, uint32_t nSize) override
    {
        return static_cast<uint32_t>(std::fread(pBuffer, 1, nSize, m_pFile));
    }

private:
    const char* m_pPath;
    std::FILE* m_pFile;
    std::string m_sError;
};

const char* CurveTypeName(TBezier::EType eType)
{
    return eType == TBezier::TYPE_Spline ? "spline" : "animation";
}

// Takes the time lookup as a callable because the two curve classes expose a knot's time
// differently, one by a method and one by a field.
void PrintTimes(std::FILE* pOut, int nCount, auto fnTime)
{
    std::fputs("times", pOut);
    for (int i = 0; i < nCount; ++i)
        std::fprintf(pOut, " %g", fnTime(i));
    std::fputc('\n', pOut);
}

} // namespace

bool DumpCurveFile(const char* pPath, std::FILE* pOut, std::string& sError)
{
    TDumpInput input(pPath);
    TBezier curve;
    // The order matters: a file that did not open must not reach Read, which would pass a null
    // handle to fread. GetError then gives the system's reason.
    if (!input.IsOpen() || !curve.Read(&input)) {
        sError = input.GetError();
        return false;
    }
    std::fprintf(pOut, "curve: type %s, %d knots, time %g to %g", CurveTypeName(curve.GetType()), curve.GetKnotCount(),
                 curve.GetStartTime(), curve.GetEndTime());
    // Length is printed for the spline type alone; the other type is shown by its times only.
    if (curve.GetType() == TBezier::TYPE_Spline)
        std::fprintf(pOut, ", length %g", curve.GetLength());
    std::fputc('\n', pOut);
    PrintTimes(pOut, curve.GetKnotCount(), [&curve](int i) { return curve.GetKnot(i).GetTime(); });
    return true;
}

bool DumpSplineFile(const char* pPath, std::FILE* pOut, std::string& sError)
{
    TDumpInput input(pPath);
    THermiteCurve curve;
    if (!input.IsOpen() || !curve.Read(&input)) {
        sError = input.GetError();
        return false;
    }
    // The first and last knots give the time span, so the curve needs at least one knot here.
    const int nLast = curve.GetKnotCount() - 1;
    std::fprintf(pOut, "spline: %s, %d scalars, %d knots, time %g to %g\n",
                 curve.GetDimension() == 1 ? "Kochanek-Bartels keys" : "Hermite knots", curve.GetDimension(),
                 curve.GetKnotCount(), curve.GetKnot(0).Time, curve.GetKnot(nLast).Time);
    PrintTimes(pOut, curve.GetKnotCount(), [&curve](int i) { return curve.GetKnot(i).Time; });
    return true;
}
