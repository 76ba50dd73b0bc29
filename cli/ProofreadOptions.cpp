// vantrel-cli proofread: the arguments of the command; the command itself is
// commands/ProofreadCommand.h.

#include "cli/ProofreadOptions.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <thread>

#include "cli/OptionReader.h"
#include "commands/ProofreadCommand.h"

using namespace vantrel::model;
using namespace vantrel::commands;

namespace vantrel::cli {

// Printed on std::cout for --help and on std::cerr after a usage error. The ranges named here are
// checked separately in RunProofreadCommand, so a changed limit has to be changed in both places.
static const char* const kProofreadUsage =
    "Usage: vantrel-cli proofread TILESET [--seed SEED.tdp] --block K -o OUT [OPTIONS]\n"
    "\n"
    "Makes the K x K proofreading transform of a locally deterministic tileset at temperature 2\n"
    "(a .tds file with its seed file, or an xgrow .tiles or stxg .yaml tileset): every tile type\n"
    "becomes a block of K x K tile types that grows from the corner of the tile's input sides in\n"
    "the tileset's abstract assembly, each side's glue split into K glues along the side. The seed\n"
    "tiles become seed blocks and the seed file is scaled by K.\n"
    "\n"
    "Options:\n"
    "  --block K        the side of a block, 2 to 16\n"
    "  -o, --output OUT the result: OUT.tds (with the seed file OUT.tdp beside it), an xgrow\n"
    "                   .tiles or an stxg .yaml file\n"
    "  --seed FILE      the seed file of TILESET.tds (default: TILESET with the extension .tdp)\n"
    "  --check          grow the result too and check that its assembly is the original's scaled\n"
    "                   by K, block for block, and that it is locally deterministic\n"
    "  --box R          grow the original within R positions of its first seed tile (the result\n"
    "                   within the blocks of that box); a fractal's tileset grows forever and\n"
    "                   needs one for --check\n"
    "  --max-tiles N    the tile limit of the original's growth (default 1,000,000)\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 written (and checked); 1 when the tileset cannot be proofread (not locally\n"
    "deterministic, or blocks that would compete) or the check fails; 2 for a usage error or a\n"
    "file that could not be read or written.\n";

// Returns the exit status itself, so a failed check can report and leave in a single return
// statement.
static int ProofreadUsageError(const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << kProofreadUsage;
    return 2;
}

// Collects the whole command line in one ProofreadRequest and calls RunProofread only at the end,
// so a usage error in the last argument still stops the command before any tileset work begins.
int RunProofreadCommand(const std::vector<std::string>& args, MessageSink& out) {
    ProofreadRequest request;
    // hardware_concurrency may return 0 when the count is unknown. The clamp turns that into 1
    // thread, and 300 into 256.
    request.growth.threads =
        static_cast<int>(std::max(1u, std::min(256u, std::thread::hardware_concurrency())));
    bool haveInput = false, haveBlock = false;
    const std::vector<std::string> options = {"--block", "--output", "-o", "--seed", "--box", "--max-tiles"};
    // --check takes no value, which the option reader does not know: it is taken out first.
    std::vector<std::string> rest;
    // Index 0 is kept in any case, so the reader can still start at 1 to skip the command name.
    // The other arguments keep their order: proofread a.tds --check --block 3 becomes proofread
    // a.tds --block 3.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0 && args[i] == "--check")
            request.check = true;
        else
            rest.push_back(args[i]);
    }
    OptionReader reader(rest, 1);
    // Arguments are handled from left to right and the first Help or Invalid ends the command, so
    // --help after a bad option is not reached.
    for (OptionReader::Kind kind; (kind = reader.Next(options)) != OptionReader::End;) {
        if (kind == OptionReader::Help) {
            std::cout << kProofreadUsage;
            return 0;
        }
        if (kind == OptionReader::Invalid) return ProofreadUsageError(reader.Error());
        // Both references point into the reader and change with the next call of Next, which is
        // why the branches below copy the text into the request.
        const std::string& value = reader.Value();
        const std::string& option = reader.Name();
        long long n = 0;
        if (kind == OptionReader::Positional) {
            if (haveInput) return ProofreadUsageError("unexpected argument '" + value + "'");
            request.input = value;
            haveInput = true;
        } else if (option == "--block") {
            if (!ParseWholeNumber(value, 2, 16, n))
                return ProofreadUsageError("invalid block side '" + value +
                                           "': expected a whole number from 2 to 16");
            // The cast cannot lose anything, since n is already known to lie between 2 and 16.
            request.k = static_cast<int>(n);
            // A flag of its own records that the option was given, so the check after the loop
            // does not depend on the value k starts with.
            haveBlock = true;
        } else if (option == "--output" || option == "-o") {
            request.output = value;
        } else if (option == "--seed") {
            request.seedPath = value;
        } else if (option == "--box") {
            // 1LL << 29 is the 536870912 spelled out in the message; the two have to change
            // together. A radius of 0 is accepted.
            if (!ParseWholeNumber(value, 0, 1LL << 29, n))
                return ProofreadUsageError("invalid box '" + value +
                                           "': expected a whole number from 0 to 536870912");
            request.growth.boxRadius = n;
        } else if (option == "--max-tiles") {
            // 256 is 16 x 16, the number of tiles in a block of the largest side. A limit accepted
            // here can therefore be multiplied by K x K without overflowing a long long.
            if (!ParseWholeNumber(value, 1, std::numeric_limits<long long>::max() / 256, n))
                return ProofreadUsageError("invalid tile limit '" + value + "'");
            request.growth.maxTiles = n;
        }
    }
    if (!haveInput) return ProofreadUsageError("missing tileset file");
    if (!haveBlock) return ProofreadUsageError("missing --block K");
    // Testing the text rather than a flag catches both a missing option and an empty value, as in
    // --output=.
    if (request.output.empty()) return ProofreadUsageError("missing -o OUT");
    const CommandResult result = RunProofread(request, out);
    std::cout.flush();
    return result.ExitStatus();
}

}  // namespace vantrel::cli
