// The one error a failed content load reports: the file, the JSON path and what was expected.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string jsonPath, std::string problem)
      : std::runtime_error(file + ": at " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + problem),
        file_(std::move(file)),
        jsonPath_(std::move(jsonPath)),
        problem_(std::move(problem)) {}
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return jsonPath_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  std::string jsonPath_;
  std::string problem_;
};

}  // namespace engine
