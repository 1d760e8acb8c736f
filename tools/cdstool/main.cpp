// cdstool: looks into dataset files and makes the parameter file.
//   cdstool dump FILE            print FILE as JSON Lines
//   cdstool param TITLE -o FILE  write a parameter file whose first record holds TITLE in "REP_TITLE"
//   cdstool --help               print the usage

#include "DatasetFile.h"
#include "Exception.h"
#include "JsonLines.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// These match the exit statuses that the help text promises: 2 for a wrong command line, 1 for a
// failure.
constexpr int kUsageError = 2;
constexpr int kFailure = 1;
// The title field is wide enough for a usual title; a longer one widens it rather than being cut.
constexpr int kTitleFieldSize = 50;

const char* const kSynopsis = "usage: cdstool dump FILE\n"
                              "       cdstool param TITLE -o FILE\n"
                              "       cdstool --help\n";

// The usage helper prints to standard error and returns the usage status, so main can return its
// result directly.
int usage(const char* problem)
{
    std::cerr << "cdstool: " << problem << "\n" << kSynopsis;
    return kUsageError;
}

int help()
{
    std::cout << kSynopsis
              << "\n"
                 "Looks into the program's dataset files and makes its parameter file.\n"
                 "\n"
                 "  dump FILE            prints FILE (temp.cds, temp2.cds, Tarnvik.dat, ...) as JSON Lines:\n"
                 "                       a line of field descriptions, then one line per record\n"
                 "  param TITLE -o FILE  writes a parameter file whose first record holds TITLE in the\n"
                 "                       field REP_TITLE (the report's title), e.g.\n"
                 "                       cdstool param \"某某商行股份有限公司\" -o /etc/cust_prod/Tarnvik.dat\n"
                 "\n"
                 "Exit status: 0 done, 1 failed, 2 a wrong command line.\n";
    return 0;
}

int dump(const std::string& path)
{
    // A file that cannot be loaded throws Exception, which main reports with status 1.
    const DataPacket packet = DatasetFile::load(path);
    // The whole output is built in memory and written in one call, so a write failure is checked
    // in one place.
    std::string out = JsonLines::fieldsLine(packet) + "\n";
    for (const DataRow& row : packet.rows)
        out += JsonLines::rowLine(packet, row) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Checking fflush and ferror makes a failed write, such as a full disk or a closed pipe, exit
    // 1 instead of 0.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "cdstool: cannot write the output\n";
        return kFailure;
    }
    return 0;
}

int param(const std::string& titleUtf8, const std::string& path)
{
    // The title is converted to CP950 before sizing, so the field width counts encoded bytes. A
    // 30-character Chinese title becomes 60 bytes and widens the field from 50 to 60.
    const std::string title = TextCodec::utf8ToCp950(titleUtf8);
    DataPacket packet;
    packet.fields = {{"REP_TITLE", FieldType::String, std::max<int>(kTitleFieldSize, int(title.size())), false}};
    packet.rows = {{title}};
    DatasetFile::save(path, packet);
    return 0;
}

}

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty())
            return usage("no command given");
        // Help takes any of three spellings, and only when it is the sole word.
        if (args[0] == "--help" || args[0] == "-h" || args[0] == "help")
            return args.size() == 1 ? help() : usage("--help takes nothing else");
        if (args[0] == "dump") {
            if (args.size() != 2)
                return usage("dump takes exactly one FILE");
            return dump(args[1]);
        }
        if (args[0] == "param") {
            // Exactly four words in this order are accepted: param TITLE -o FILE.
            if (args.size() != 4 || args[2] != "-o")
                return usage("param takes TITLE -o FILE");
            return param(args[1], args[3]);
        }
        return usage(("unknown command '" + args[0] + "'").c_str());
    } catch (const Exception& e) {
        std::cerr << "cdstool: " << e.message() << "\n";
        return kFailure;
    }
}
