// fuzz_movie_matrix_seed SOURCE OUTPUT: writes the Matroska movie that SOURCE describes (its
// pictures must name their colours) naming colour matrix 254, a number the decoding library has
// no name for, as a seed of the movie reader: the writer's library refuses to write such a number.
#include "MovieWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_movie_matrix_seed SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    MovieWriter::Movie movie;
    std::string sError;
    if (!in || !MovieWriter::ParseMovie(text.str(), movie, sError) || !MovieWriter::WriteMovie(movie, argv[2], sError)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], in ? sError.c_str() : "cannot be read");
        return 1;
    }
    std::ifstream written(argv[2], std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
    written.close();
    if (!MovieWriter::SetMatroskaMatrixNumber(bytes, 254)) {
        std::fprintf(stderr, "%s: the movie names no colour matrix\n", argv[2]);
        return 1;
    }
    std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    return 0;
}
