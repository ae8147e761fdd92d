// HttpForm: the fields of an ordinary URL-encoded form (application/x-www-form-urlencoded), in
// the order they were added.
// Depends on: nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpForm {
public:
    void AddField(std::string name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    // "name=value&name2=value2", every byte but letters, digits and "-._~" percent-encoded.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

} // namespace engine
