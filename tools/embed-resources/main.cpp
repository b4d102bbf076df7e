// Build-time tool: turns the resource files of the repo into one C++ source that the core
// links, so that the program finds every icon and help text by number without any file.
// Usage: embed-resources OUTPUT.cpp NUMBER=PATH ...
// Files hold UTF-8 where they hold words; they are embedded as the code page 1254 bytes the
// system reads.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/cp1254.h"

namespace {

int Fail(const std::string &why) {
    std::fprintf(stderr, "embed-resources: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return Fail("usage: embed-resources OUTPUT.cpp NUMBER=PATH ...");
    std::map<long, std::string> contents;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0)
            return Fail("not NUMBER=PATH: " + arg);
        char *end = nullptr;
        const long number = std::strtol(arg.c_str(), &end, 10);
        if (end != arg.c_str() + eq || number < 0)
            return Fail("bad resource number: " + arg);
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        if (!in)
            return Fail("cannot read " + arg.substr(eq + 1));
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (!contents.emplace(number, orvex::Utf8ToCp1254(bytes.str())).second)
            return Fail("resource number used twice: " + arg);
    }

    std::ostringstream out;
    out << "// Made by tools/embed-resources from the files of resources/.\n"
           "#include \"resources/resources.h\"\n\n"
           "namespace orvex {\n\nnamespace {\n\n";
    for (const auto &[number, data] : contents) {
        out << "constexpr uint8_t kResource" << number << "[] = {";
        for (size_t k = 0; k < data.size(); ++k) {
            if (k % 20 == 0)
                out << "\n   ";
            out << ' ' << static_cast<unsigned>(static_cast<uint8_t>(data[k])) << ',';
        }
        if (data.empty())
            out << " 0";
        out << "\n};\n\n";
    }
    out << "} // namespace\n\nstd::span<const uint8_t> FindResource(int32_t number) {\n"
           "    switch (number) {\n";
    for (const auto &[number, data] : contents)
        out << "    case " << number << ":\n        return {kResource" << number << ", "
            << data.size() << "};\n";
    out << "    default:\n        return {};\n    }\n}\n\n} // namespace orvex\n";

    const std::string text = out.str();
    // Rewrite only when the text changed, so an unchanged resource set rebuilds nothing.
    {
        std::ifstream old(argv[1], std::ios::binary);
        std::ostringstream was;
        if (old) {
            was << old.rdbuf();
            if (was.str() == text)
                return 0;
        }
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << text;
    return file ? 0 : Fail(std::string("cannot write ") + argv[1]);
}
