// moviewriter SOURCE OUTPUT: encodes the movie that the text file SOURCE describes (see
// MovieWriter.h) into OUTPUT: WMV, or Matroska or MP4 by its ending (".mkv", ".mp4"). Exits 0
// on success, 1 with "SOURCE: message".
#include "MovieWriter.h"

#include "Platform/System/SizeLimitSignal.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    Platform::KeepSizeLimitFromKilling();
    if (argc != 3) {
        std::fprintf(stderr, "usage: moviewriter SOURCE OUTPUT\n");
        return 2;
    }
    // The encoders' notes on their work would fill the build's output.
    av_log_set_level(AV_LOG_WARNING);
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    MovieWriter::Movie movie;
    std::string sError;
    if (!MovieWriter::ParseMovie(text.str(), movie, sError) || !MovieWriter::WriteMovie(movie, argv[2], sError)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], sError.c_str());
        return 1;
    }
    return 0;
}
