#include "TempDatabase.h"

#include <cstdlib>
#include <stdexcept>

#include "Schema.h"

namespace kavlora::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavlora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TempDatabase::TempDatabase() { CreateStoreDatabase(params()); }

}  // namespace kavlora::testing
