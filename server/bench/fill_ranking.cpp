// Fills a database with ranked members for load tests: member i has the secret "bench-secret-i".
//   velmora-server-fill --db PATH|postgresql://... --players N
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "sha256.hpp"
#include "storage.hpp"

int main(int argc, char** argv) {
    std::string db;
    long players = 100000;
    // Arguments are read as name and value pairs; an unknown name is skipped together with its
    // value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--db")
            db = argv[i + 1];
        else if (a == "--players")
            players = std::stol(argv[i + 1]);
    }
    if (db.empty() || players <= 0) {
        std::fprintf(stderr, "usage: velmora-server-fill --db PATH|postgresql://... --players N\n");
        return 2;
    }
    try {
        auto storage = velmora::server::openStorage(db, 1);
        // The fixed seed repeats the same scores from run to run.
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> magnitude(5.0, 18.0);  // 10^5 to 10^18, as the rooms spread
        std::vector<velmora::server::BulkPlayer> batch;
        for (long i = 0; i < players; ++i) {
            double x = magnitude(rng);
            auto lead = static_cast<long long>(std::pow(10.0, x - std::floor(x)) * 1000);
            // The score is built as text from four leading digits and zeros. For x = 7.5 the lead
            // is 3162 and 7 - 3 = 4 zeros follow, giving 31620000. The lower bound of 5.0 on the
            // magnitude keeps the zero count at 2 or more; below 3 the unsigned subtraction would
            // wrap.
            std::string score = std::to_string(lead) + std::string(static_cast<std::size_t>(std::floor(x)) - 3, '0');
            std::string id = "bench-" + std::to_string(i);
            // Only the hash of the secret goes into the record.
            batch.push_back({id, "Bench " + std::to_string(i),
                             velmora::server::sha256Hex("bench-secret-" + std::to_string(i)), score});
        }
        storage->bulkLoad(batch, 1'800'000'000);
        // The count comes from the storage, not from the size of the batch.
        std::printf("%llu ranked players\n", static_cast<unsigned long long>(storage->rankedCount()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-server-fill: %s\n", e.what());
        return 1;
    }
    return 0;
}
