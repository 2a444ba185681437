// DatabaseError: the purchasing database could not do what it was asked.
//
// It derives from FatalError, so a record scan that meets it ends the whole
// run instead of blaming the record at hand. what() is a Chinese message that
// names the database file (and, where there is one, SQLite's own reason).
#ifndef VELTRANE_DB_DATABASE_ERROR_H_
#define VELTRANE_DB_DATABASE_ERROR_H_

#include "util/run_end.h"

namespace veltrane {

class DatabaseError : public FatalError {
 public:
  using FatalError::FatalError;
};

// The server asks for a password that neither the URI nor ~/.pgpass nor
// PGPASSWORD gives: "数据库服务器需要密码：URI" (without a password).
class DatabasePasswordNeeded : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// The server was given a password and still refused the connection, most
// often because the password is wrong: "无法连接数据库服务器：URI（reason）".
class DatabasePasswordRefused : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

}  // namespace veltrane

#endif  // VELTRANE_DB_DATABASE_ERROR_H_
