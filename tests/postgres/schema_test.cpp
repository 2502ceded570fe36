// What a server is told before it keeps a base, and who may do what there.
#include "store/postgres/schema.h"

#include <gtest/gtest.h>

#include <iostream>

#include "postgres/server.h"
#include "store/notation.h"

namespace velanor::store {
namespace {

class ServerSetup : public testing::Test {
 protected:
  std::string opening(const std::string& base, const std::string& user = "clerk") {
    return failure([&] { PostgresDatabase database(server_.url(base, user)); });
  }
  std::string schema_of(const std::string& base) {
    return server_.ask(
        base,
        "SELECT string_agg(x, E'\\n' ORDER BY x) FROM ("
        "SELECT c.oid::regclass::text || ' ' || c.relkind::text || ' ' || coalesce(c.relacl::text, '') AS x "
        "FROM pg_class c WHERE relnamespace = 'velanor'::regnamespace AND relkind <> 'i' "
        "UNION ALL SELECT oid::regprocedure::text || ' ' || coalesce(proacl::text, '') FROM pg_proc "
        "WHERE pronamespace = 'velanor'::regnamespace "
        "UNION ALL SELECT tgname::text FROM pg_trigger WHERE NOT tgisinternal "
        "UNION ALL SELECT attrelid::regclass::text || '.' || attname || ' ' || "
        "coalesce(attacl::text, '') FROM pg_attribute JOIN pg_class c ON c.oid = attrelid "
        "WHERE relnamespace = 'velanor'::regnamespace) all_of_it");
  }

  Server& server_ = Server::instance();
};

TEST_F(ServerSetup, RunTwiceChangesNothing) {
  const std::string base = server_.new_base();
  open_base(base)->put("F", "1", record("a"));
  const std::string before = schema_of(base);
  EXPECT_NE(before.find("velanor.stored"), before.npos);
  EXPECT_EQ(server_.run(base, PostgresDatabase::setup_script()), "");
  EXPECT_EQ(schema_of(base), before);
  EXPECT_EQ(all_of(*open_base(base), "SSELECT F", "F"), "1|a\n");
}

TEST_F(ServerSetup, ABaseThatIsNotSetUpOrNotThereOrOfALaterVersionIsRefusedWithASentence) {
  EXPECT_NE(opening("postgres").find("n'est pas préparée pour les fiches"), std::string::npos);
  EXPECT_NE(opening("absente").find("La base « absente » du serveur"), std::string::npos);
  const std::string base = server_.new_base();
  server_.run(base, "UPDATE velanor.schema SET version = 99");
  EXPECT_NE(opening(base).find("a été préparée par une version plus récente du programme"),
            std::string::npos);
  EXPECT_NE(server_.run(base, PostgresDatabase::setup_script()).find("version plus récente"),
            std::string::npos);
  EXPECT_EQ(server_.ask(base, "SELECT version FROM velanor.schema"), "99");
  server_.run(base, "UPDATE velanor.schema SET version = 0");
  EXPECT_NE(opening(base).find("a été préparée par une version plus ancienne du programme"),
            std::string::npos);
}

TEST_F(ServerSetup, AnOlderBaseTakesTheStepsThatItLacksOrNoneOfThem) {
  const std::string base = server_.new_base();
  open_base(base)->put("F", "1", record("a"));
  const char* const one = postgres::schema_steps().front();
  const char* const broken[] = {one, "CREATE TABLE velanor.half(n integer);", "SELECT absent();"};
  EXPECT_NE(server_.run(base, postgres::setup_script(broken)), "");
  EXPECT_EQ(server_.ask(base, "SELECT version FROM velanor.schema"), "1");
  EXPECT_EQ(server_.ask(base, "SELECT to_regclass('velanor.half') IS NULL"), "t");
  const char* const steps[] = {one, "CREATE TABLE velanor.whole(n integer);"};
  EXPECT_EQ(server_.run(base, postgres::setup_script(steps)), "");
  EXPECT_EQ(server_.ask(base, "SELECT version FROM velanor.schema"), "2");
  EXPECT_EQ(server_.ask(base, "SELECT tableowner FROM pg_tables WHERE tablename = 'whole'"), "velanor_owner");
  EXPECT_EQ(server_.ask(base, "SELECT count(*) FROM velanor.stored"), "1");
}

// What a clerk could try with a tool of his own.
TEST_F(ServerSetup, AClerkWritesRecordsWithTheirHistoryAndNothingElse) {
  const std::string base = server_.new_base();
  open_base(base)->put("F", "1", record("a"));
  const char* const refused[] = {
      "DELETE FROM velanor.stored",
      "TRUNCATE velanor.stored",
      "UPDATE velanor.stored SET version = 7",
      "UPDATE velanor.stored SET id = 'x'",
      "UPDATE velanor.stored SET time = now()",
      "INSERT INTO velanor.stored(file, id, tail, content, author, version) VALUES (1, 'x', 'x', '', 'y', 5)",
      "INSERT INTO velanor.history(file, id, version, author, until) VALUES (1, '1', 9, 'anne', now())",
      "UPDATE velanor.history SET author = 'anne'",
      "DELETE FROM velanor.history",
      "UPDATE velanor.file SET revision = 1",
      "DELETE FROM velanor.file",
      "UPDATE velanor.schema SET version = 2",
      "DROP TABLE velanor.stored",
      "CREATE TABLE velanor.mine(n integer)",
      "ALTER TABLE velanor.stored DISABLE TRIGGER ALL",
      "CREATE OR REPLACE FUNCTION velanor.keep() RETURNS trigger LANGUAGE sql AS 'SELECT 1'",
      "SET ROLE velanor_owner",
  };
  for (const char* sql : refused) EXPECT_NE(server_.run(base, sql, "clerk"), "") << sql;
  EXPECT_EQ(server_.run(base, "UPDATE velanor.stored SET content = 'by hand', author = NULL", "clerk"), "");
  EXPECT_EQ(told(open_base(base)->history()->versions("F", "1")), "1 clerk a\n2 clerk by hand\n")
      << "whoever writes, it is a version";
  EXPECT_NE(server_.run(base, "SELECT content FROM velanor.stored", "stranger"), "");
  EXPECT_NE(opening(base, "stranger").find("vous n'en avez pas le droit"), std::string::npos);
  std::cout << "rights of a clerk: " << std::size(refused) << " ways refused\n";
}

TEST_F(ServerSetup, WhoMayOnlyReadIsToldSoAndReads) {
  const std::string base = server_.new_base();
  open_base(base)->put("F", "1", record("a"));
  PostgresDatabase database(server_.url(base, "reader"));
  EXPECT_TRUE(database.read_only());
  EXPECT_FALSE(open_base(base)->read_only());
  EXPECT_EQ(all_of(database, "SSELECT F", "F"), "1|a\n");
  EXPECT_EQ(told(database.history()->versions("F", "1")), "1 clerk a\n");
  const std::string sentence = failure([&] { database.put("F", "1", record("b")); });
  EXPECT_NE(sentence.find("a refusé : vous n'en avez pas le droit"), sentence.npos) << sentence;
  open_base(base)->put("F", "2", record("b"));
  EXPECT_EQ(all_of(database, "SSELECT F", "F"), "1|a\n2|b\n");
}

TEST_F(ServerSetup, APasswordIsUsedAndNeverShown) {
  const struct {
    const char *url, *shown;
  } cases[] = {
      {"postgresql://anne:s3cret@host/base", "postgresql://anne@host/base"},
      {"postgres://anne:s3%40cret@host:5433/base?sslmode=verify-full",
       "postgres://anne@host:5433/base?sslmode=verify-full"},
      {"postgresql://host/base?user=a&password=s3cret&sslmode=require",
       "postgresql://host/base?user=a&password=&sslmode=require"},
      {"postgresql://anne:s3cret@/base?host=/run&sslpassword=s3cret",
       "postgresql://anne@/base?host=/run&sslpassword="},
      {"postgresql://host:5433/base", "postgresql://host:5433/base"},
      {"postgresql://anne:s3cret@[::1]:5433/base", "postgresql://anne@[::1]:5433/base"},
      {"postgresql://[::1]:5433/base", "postgresql://[::1]:5433/base"},
      {"postgresql://anne:s3?cret@host/base", "postgresql://anne@host/base"},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(PostgresDatabase::without_password(url), shown);
  const std::string absent = "127.0.0.1:1/base";
  for (const std::string& url :
       {"postgresql://anne:s3cret@" + absent, "postgresql://anne:s3%cret@" + absent,
        "postgresql://anne:s3@cret@" + absent, "postgresql://" + absent + "?password=s3cret%",
        "postgresql://clerk:s3cret@/absente?host=" + server_.folder()}) {
    const std::string sentence = failure([&] { PostgresDatabase database(url); });
    EXPECT_NE(sentence, "");
    EXPECT_EQ(sentence.find("s3"), sentence.npos) << sentence;
    EXPECT_EQ(sentence.find("cret"), sentence.npos) << sentence;
  }
}

}  // namespace
}  // namespace velanor::store
