# Encrypted database backups.
list(APPEND QEN_CORE_SOURCES
  src/backup/backup_format.cc
  src/backup/backup_files.cc
  src/backup/backup_store.cc
  src/backup/rotating_backups.cc
  src/backup/backup_commands.cc)
