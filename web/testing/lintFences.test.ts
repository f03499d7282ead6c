/**
 * The lint step's import fences catch what they are for. Each case plants one
 * file at a path inside the tree (the import resolver places a file in its
 * TypeScript project by its path on disk), one ESLint run reads them all, and
 * the files go again at once.
 */
import { execFile } from 'node:child_process';
import { rmSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const FENCE = 'import-x/no-restricted-paths';

/** [what the file does, where it is planted, its code, the rule that refuses it (the import fence when left out)]. */
type Case = readonly [name: string, file: string, code: string, rule?: string];

const REFUSED: readonly Case[] = [
  [
    'the data layer reaching up to the state store',
    'web/core/data/planted.ts',
    "import { store } from '@/core/app/store/store';",
  ],
  ['the kit reaching up to a feature', 'web/core/ui/planted.ts', "import { downloadCsv } from '@/features/csv';"],
  ['the native layer reaching up to the data layer', 'web/core/native/planted.ts', "import { DB } from '../data/DB';"],
  [
    'the format helpers reaching up to the native layer',
    'web/core/format/planted.ts',
    "import { invoke } from '@/core/native';",
  ],
  [
    'an area reaching into another area past its index',
    'web/features/help/planted.ts',
    "import { SUBMIT_FEEDBACK_ID_ONLY } from '@/features/settings/api/settingsDocuments';",
  ],
  [
    'the product reaching the test pages',
    'web/core/app/planted.ts',
    "import { TEST_PAGES } from '@/testBuild/testPages';",
  ],
  [
    'a page file reaching into the stand-in',
    'web/core/sync/planted.ts',
    "import { buildAppSchema } from '../../../server/src/graphql/schema';",
  ],
  ['the stand-in reaching into the page', 'server/src/planted.ts', "import { DB } from '../../web/core/data/DB';"],
  [
    "the stand-in's sync reaching up to an area",
    'server/src/sync/plantedUp.ts',
    "import { endSessions } from '../features/sessions/index.js';",
  ],
  [
    "the stand-in's shared layer reaching up to an area",
    'server/src/shared/planted.ts',
    "import { operations } from '../features/clubs/operations.js';",
  ],
  [
    'a server area reaching into another past its index',
    'server/src/features/clubs/planted.ts',
    "import { EMPLOYMENT_TYPES } from '../people/teachers.js';",
  ],
  [
    "a screen taking the local database's raw connection",
    'web/features/settings/planted.ts',
    "import { DB } from '@/core/data/DB';\nvoid DB._getDb()?.select('SELECT 1');",
    'no-restricted-syntax',
  ],
  [
    "the sync layer taking the local database's raw connection",
    'web/core/sync/engine/planted.ts',
    "import type { SyncDatabase } from './ports';\nexport const raw = (db: SyncDatabase & { _getDb(): unknown }) => db._getDb();",
    'no-restricted-syntax',
  ],
];

const ALLOWED: readonly Case[] = [
  ['a feature using the layers below', 'web/features/signature/planted.ts', "import { DB } from '@/core/data/DB';"],
  [
    'an area using what another exports from its index',
    'web/features/backups/planted.ts',
    "import { downloadCsv } from '@/features/csv';",
  ],
  ['the sync layer using the data layer', 'web/core/sync/pictures/planted.ts', "import { DB } from '@/core/data/DB';"],
  [
    'the sync layer asking whether the database is open',
    'web/core/sync/pictures/plantedOpen.ts',
    "import { DB } from '@/core/data/DB';\nvoid DB.isOpen();",
  ],
  [
    'the data layer using its own connection',
    'web/core/data/plantedRaw.ts',
    "import { DB } from './DB';\nvoid DB._getDb();",
  ],
  ['the stand-in using the contract', 'server/src/sync/planted.ts', "import { PERMISSION_KEYS } from '@qen/contract';"],
  [
    'a server area using another through its index',
    'server/src/features/welfare/planted.ts',
    "import { endSessions } from '../sessions/index.js';",
  ],
  [
    'a server area using the shared layer',
    'server/src/features/welfare/plantedShared.ts',
    "import { schoolNow } from '../../shared/schoolDay.js';",
  ],
];

/** Files in an import loop: the page's, and the server's, whose loop is made of type imports alone. */
const CYCLES = ['web/testing/lintFixtures/cycle/first.ts', 'server/src/testing/lintFixtures/typeCycle/first.ts'];

/** Each planted file's own name: unique per run, so a parallel run cannot lint ours. */
const plantedPath = (file: string) => `${ROOT}${file.replace(/\.ts$/, `.planted-${process.pid}.ts`)}`;

let rulesByFile: Map<string, string[]>;

beforeAll(async () => {
  const planted = [...REFUSED, ...ALLOWED].map(([, file, code]) => {
    const path = plantedPath(file);
    writeFileSync(path, `${code}\nexport {};\n`);
    return path;
  });
  try {
    const lint = promisify(execFile)(
      `${ROOT}node_modules/.bin/eslint`,
      ['--no-ignore', '--format', 'json', ...planted, ...CYCLES.map((file) => `${ROOT}${file}`)],
      { cwd: ROOT, maxBuffer: 16 * 1024 * 1024 },
    );
    // ESLint exits 1 when it reports errors; the report is on stdout either way.
    const { stdout } = await lint.catch((failure: { stdout?: string; stderr?: string }) => {
      if (!failure.stdout) throw new Error(`ESLint did not run: ${failure.stderr}`);
      return { stdout: failure.stdout };
    });
    const results = JSON.parse(stdout) as Array<{
      filePath: string;
      messages: Array<{ ruleId: string | null; message: string }>;
    }>;
    rulesByFile = new Map(
      results.map((result) => [result.filePath, result.messages.map((m) => m.ruleId ?? m.message)]),
    );
  } finally {
    for (const path of planted) rmSync(path, { force: true });
  }
});

afterAll(() => {
  for (const [, file] of [...REFUSED, ...ALLOWED]) rmSync(plantedPath(file), { force: true });
});

describe('the import fences', () => {
  it.each(REFUSED.map(([name, file, , rule]) => [name, file, rule ?? FENCE] as const))(
    'refuse %s',
    (_name, file, rule) => {
      expect(rulesByFile.get(plantedPath(file))).toContain(rule);
    },
  );

  it.each(ALLOWED.map(([name, file]) => [name, file] as const))('let through %s', (_name, file) => {
    expect(rulesByFile.get(plantedPath(file))).toEqual([]);
  });

  it.each(CYCLES)('refuses the import cycle through %s', (file) => {
    expect(rulesByFile.get(`${ROOT}${file}`)).toContain('import-x/no-cycle');
  });
});
