#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "api/token.hpp"

namespace {

class TokenFile : public ::testing::Test {
protected:
    void write(const std::string& content) {
        std::ofstream(path_, std::ios::trunc) << content;
    }
    void TearDown() override { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

    static http::Request withAuthorization(const char* value) {
        http::Request r;
        if (value != nullptr) r.headers.push_back({"Authorization", value});
        return r;
    }

private:
    std::string path_ = ::testing::TempDir() + "tokens-" + std::to_string(::getpid()) + ".json";
};

TEST_F(TokenFile, ReadsEntriesInFileOrderWithKeysOfAnyCase) {
    write(R"([{"Name":"a","Token":"t1"},{"name":"b","TOKEN":"t2","extra":1},{"Name":"c"},null])");
    const auto tokens = api::getTokens(path());
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].Name, "a");
    EXPECT_EQ(tokens[1].Token, "t2");
    EXPECT_EQ(tokens[2].Token, "");
}

TEST_F(TokenFile, AnythingButAnArrayOfEntriesGivesNoTokens) {
    const char* contents[] = {R"({"Name":"a","Token":"t"})", R"([{"Name":"a","Token":5}])", "[1]", "", "[",
                              R"([{"Token":"t"}] trailing)"};
    for (const char* content : contents) {
        write(content);
        EXPECT_TRUE(api::getTokens(path()).empty()) << content;
    }
    write("null");
    EXPECT_TRUE(api::getTokens(path()).empty());
}

TEST_F(TokenFile, ChecksTheBearerToken) {
    write(R"([{"Name":"a","Token":"secret-1"},{"Name":"b","Token":"abcd"}])");
    struct Case {
        const char* header;
        bool granted;
    };
    const Case cases[] = {
        {"Bearer secret-1", true},   {"secret-1", true},          {"bearer secret-1", false},
        {"Bearer  secret-1", false}, {"Bearer SECRET-1", false},  {"Bearer secret-", false},
        {"Bearer secret-12", false}, {"abBearer cd", true},       {"Bearer Bearer secret-1", false},
        {"", false},                 {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api::CheckToken(withAuthorization(c.header), path()), c.granted)
            << (c.header ? c.header : "(no header)");
    }
}

TEST_F(TokenFile, AMissingFileDeniesEveryone) {
    EXPECT_FALSE(api::CheckToken(withAuthorization("Bearer x"), "/nonexistent/tokens.json"));
}

}  // namespace
