const UNITS = ['B', 'KB', 'MB', 'GB'] as const;

/** 512 → "512 B", 1,536 → "1.5 KB", 3,400,000 → "3.2 MB". */
export function formatBackupSize(bytes: number | null | undefined): string {
  if (!bytes) return '0 B';
  const unit = Math.min(Math.floor(Math.log(bytes) / Math.log(1024)), UNITS.length - 1);
  const value = bytes / 1024 ** unit;
  return `${unit === 0 ? value : value.toFixed(1)} ${UNITS[unit]}`;
}
