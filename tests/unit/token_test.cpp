/*
 * Tests reading a JSON token file and checking requests against it. The TokenFile fixture writes
 * the file to a temporary path, and each test calls getTokens, CheckToken, listedToken or
 * roleNamed on it. TearDown removes the file after every test. Tests that write twice rely on each
 * write replacing the previous contents.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "api/token.hpp"

namespace {

class TokenFile : public ::testing::Test {
protected:
    void write(const std::string& content) {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the next read.
        std::ofstream(path_, std::ios::trunc) << content;
    }
    void TearDown() override { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

    // A null value adds no Authorization header at all, which differs from an empty header.
    static http::Request withAuthorization(const char* value) {
        http::Request r;
        if (value != nullptr) r.headers.push_back({"Authorization", value});
        return r;
    }

private:
    // The process id in the name keeps test processes running at the same time from sharing one
    // file.
    std::string path_ = ::testing::TempDir() + "tokens-" + std::to_string(::getpid()) + ".json";
};

TEST_F(TokenFile, ReadsEntriesInFileOrderWithKeysOfAnyCase) {
    // Keys match in any case, extra keys are ignored, and an entry without Token reads as empty
    // text. The null element still counts, which gives four entries.
    write(R"([{"Name":"a","Token":"t1"},{"name":"b","TOKEN":"t2","extra":1},{"Name":"c"},null])");
    const auto tokens = api::getTokens(path());
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].Name, "a");
    EXPECT_EQ(tokens[1].Token, "t2");
    EXPECT_EQ(tokens[2].Token, "");
}

TEST_F(TokenFile, AnythingButAnArrayOfEntriesGivesNoTokens) {
    // A top level that is not an array, a value of the wrong type, a non-object element, empty or
    // truncated text, and trailing text each reject the whole file.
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
    // The "Bearer " prefix is optional and case-sensitive, with exactly one space, and the token
    // must match exactly. "abBearer cd" is expected to match "abcd", while "Bearer Bearer
    // secret-1" is refused.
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

namespace {

// The role each entry grants: absent or empty is an editor (files older than
// roles), any text but the three a known token that may do nothing.
TEST_F(TokenFile, RolesOfTheEntries) {
    write(R"([{"Name":"v","Token":"tv","Role":"viewer"},{"Name":"e","Token":"te","Role":"editor"},
              {"Name":"a","Token":"ta","role":"admin"},{"Name":"old","Token":"to"},
              {"Name":"blank","Token":"tb","Role":""},{"Name":"odd","Token":"tx","Role":"Admin"}])");
    // Role values match only in lower case, so "Admin" gives none, while the key "role" matches in
    // any case.
    const std::pair<const char*, api::Role> cases[] = {
        {"tv", api::Role::viewer}, {"te", api::Role::editor}, {"ta", api::Role::admin},
        {"to", api::Role::editor}, {"tb", api::Role::editor}, {"tx", api::Role::none},
    };
    for (const auto& [secret, role] : cases) {
        const auto entry = api::listedToken(secret, path());
        ASSERT_TRUE(entry) << secret;
        EXPECT_EQ(api::roleNamed(entry->Role), role) << secret;
    }
    EXPECT_FALSE(api::listedToken("nope", path()));
    // A Role that is not a text spoils the file, as a bad Name or Token does.
    write(R"([{"Name":"a","Token":"ta","Role":1}])");
    // A Role that is not text makes even a listed token unfindable.
    EXPECT_FALSE(api::listedToken("ta", path()));
}

}  // namespace
