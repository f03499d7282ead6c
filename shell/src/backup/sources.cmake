# Encrypted database backups.
list(APPEND QEN_CORE_SOURCES
  src/backup/backup_commands.cc)
