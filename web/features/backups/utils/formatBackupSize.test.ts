import { describe, expect, it } from 'vitest';
import { failureText } from './failureText';
import { formatBackupSize } from './formatBackupSize';

describe('formatBackupSize', () => {
  it.each([
    [0, '0 B'],
    [undefined, '0 B'],
    [512, '512 B'],
    [1536, '1.5 KB'],
    [3_400_000, '3.2 MB'],
    [5 * 1024 ** 4, '5120.0 GB'],
  ])('writes %s bytes as %s', (bytes, text) => {
    expect(formatBackupSize(bytes)).toBe(text);
  });
});

describe('failureText', () => {
  it.each([
    [
      'a native message',
      'Wrong passphrase, or the backup file is corrupted.',
      'Wrong passphrase, or the backup file is corrupted.',
    ],
    [
      'an error object',
      new Error('The database is busy. Try the backup again in a moment.'),
      'Error: The database is busy. Try the backup again in a moment.',
    ],
    ['an empty text', '', 'Backup export failed.'],
    ['nothing', undefined, 'Backup export failed.'],
    ['an object without message', { code: 5 }, 'Backup export failed.'],
  ])('shows %s', (_what, failure, text) => {
    expect(failureText(failure, 'Backup export failed.')).toBe(text);
  });
});
