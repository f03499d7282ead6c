// Import fences for the whole repository. Only import rules live here: the type check covers the rest,
// and style is Prettier's job. web/README.md explains the layers these zones hold.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import tseslint from 'typescript-eslint';
import importX from 'eslint-plugin-import-x';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import reactHooks from 'eslint-plugin-react-hooks';
import jsxA11y from 'eslint-plugin-jsx-a11y';

const ROOT = path.dirname(fileURLToPath(import.meta.url));

/** The page's platform layers, lowest first: each may import only the layers before it. */
const LAYERS = ['format', 'native', 'data', 'sync', 'ui', 'app'];

const areas = fs
  .readdirSync(path.join(ROOT, 'web/features'), { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

const layerZones = LAYERS.map((layer, index) => {
  const above = [...LAYERS.slice(index + 1).map((upper) => `core/${upper}`), 'the feature areas'];
  return {
    target: `./web/core/${layer}`,
    from: [...LAYERS.slice(index + 1).map((upper) => `./web/core/${upper}`), './web/features', './web/testBuild'],
    message: `core/${layer} sits below ${above.join(', ')}: hand the upper piece in, or register it by name.`,
  };
});

// An area reaches another only through the other's index.ts, which lists what it deliberately shares.
const areaZones = areas.map((area) => ({
  target: `./web/features/${area}`,
  from: './web/features',
  except: [`./${area}`, ...areas.filter((other) => other !== area).map((other) => `./${other}/index.ts`)],
  message: `Import another area only through its index.ts.`,
}));

// The stand-in server: its areas register themselves (graphql/areas.ts finds their operations.ts), so the
// modules below them never name one.
const SERVER_LOW = ['shared', 'storage', 'sync', 'graphql', 'transport'];

const serverAreas = fs
  .readdirSync(path.join(ROOT, 'server/src/features'), { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

const serverZones = [
  {
    target: SERVER_LOW.map((low) => `./server/src/${low}`),
    from: './server/src/features',
    message:
      'This module sits below the areas: move what it needs into server/src/shared, or let the area register it.',
  },
  ...serverAreas.map((area) => ({
    target: `./server/src/features/${area}`,
    from: './server/src/features',
    except: [`./${area}`, ...serverAreas.filter((other) => other !== area).map((other) => `./${other}/index.ts`)],
    message: 'Import another area only through its index.ts, or move the shared piece into server/src/shared.',
  })),
];

const fenceZones = [
  ...layerZones,
  ...areaZones,
  ...serverZones,
  // The test pages and loopback hooks exist only in the test build; nothing in the product reaches them.
  {
    target: ['./web/core', './web/features', './web/testing', './web/scripts', './web/main.tsx'],
    from: './web/testBuild',
    message: 'Only the test build (web/testBuild/main.tsx) reaches the test pages and hooks.',
  },
  { target: './web', from: './server', message: 'The page shares data with the stand-in only through @qen/contract.' },
  {
    target: './server/src',
    from: './web',
    message: 'The stand-in shares data with the page only through @qen/contract.',
  },
  {
    target: './contract',
    from: ['./web', './server', './e2e'],
    message: 'The contract stands alone: plain data both sides import.',
  },
];

/** Libraries reached only through a core wrapper, and the wrapper to use instead. */
const WRAPPED_LIBRARIES = [
  ['dompurify', 'sanitizeHtml or RichTextView (core/ui/richText)'],
  ['pdfjs-dist', 'core/ui/documents/pdfViewer'],
  ['pdfmake', 'core/ui/documents/pdfMaker'],
  ['@react-pdf/renderer', 'core/ui/documents/reactPdf'],
  ['@e965/xlsx', 'core/ui/documents/spreadsheet'],
  ['mammoth', 'core/ui/documents/wordDocument'],
  ['katex', 'RichTextView or RichTextEditor (core/ui/richText)'],
  ['chart.js', 'Chart (core/ui/charts)'],
  ['react-chartjs-2', 'Chart (core/ui/charts)'],
  ['leaflet', 'PlaceMap (core/ui/maps)'],
  ['react-leaflet', 'PlaceMap (core/ui/maps)'],
  ['qrcode', 'qrCodeDataUrl (core/ui/images/qrCode)'],
];

/** The wrappers themselves. */
const WRAPPED_LIBRARY_HOMES = [
  'web/core/ui/richText/**',
  'web/core/ui/documents/**',
  'web/core/ui/charts/**',
  'web/core/ui/maps/**',
  'web/core/ui/images/qrCode.ts',
];

/** Calendar days are counted in one place, which both sides share: the date library is configured there. */
const DATE_LIBRARY = {
  paths: ['date-fns', '@date-fns/tz'].map((name) => ({
    name,
    message: 'Count calendar days with calendarDays in @qen/contract (the school zone, stored days, keys).',
    allowTypeImports: true,
  })),
  patterns: [{ group: ['date-fns/*'], message: 'Count calendar days with calendarDays in @qen/contract.' }],
};

/** Page code never reaches the local database's raw connection; DB's views and isOpen() are the way in. */
const NO_RAW_DATABASE = {
  selector: "MemberExpression[property.name='_getDb']",
  message: "Reach the local database through DB's views (records, queue, session, meta) or isOpen().",
};
/** Rich text reaches the page only through the one sanitiser configuration. */
const NO_RAW_HTML = {
  selector: "JSXAttribute[name.name='dangerouslySetInnerHTML']",
  message: 'Show rich text with RichTextView (core/ui/richText), which sanitises it.',
};

export default tseslint.config(
  {
    ignores: [
      '**/node_modules/**',
      '**/dist/**',
      'shell/**',
      'bench/**',
      // Planted faults for the fence test; linted there on purpose (with
      // --no-ignore), and they come and go while a lint of the tree runs beside it.
      'web/testing/lintFixtures/**',
      'server/src/testing/lintFixtures/**',
      '**/*.planted-*.ts',
      // Types written by `npm run codegen` from the schema; a test holds them current.
      '**/*.generated.ts',
      'server/src/graphql/generated/**',
    ],
  },
  {
    files: ['**/*.{ts,tsx,mts}'],
    languageOptions: { parser: tseslint.parser, ecmaVersion: 'latest', sourceType: 'module' },
    // Disable comments name rules this config does not run (the editor's may); they are not stale.
    linterOptions: { reportUnusedDisableDirectives: 'off' },
    // Code names rules of these two in its disable comments, so they are known here.
    plugins: { 'import-x': importX, '@typescript-eslint': tseslint.plugin, 'react-hooks': reactHooks },
    settings: {
      // The cycle rule follows imports only into files it can parse.
      'import-x/extensions': ['.ts', '.tsx', '.mts', '.js', '.mjs'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx', '.mts'] },
      'import-x/resolver-next': [
        createTypeScriptImportResolver({
          project: ['web', 'server', 'e2e'].map((dir) => path.join(ROOT, dir, 'tsconfig.json')),
          noWarnOnMultipleProjects: true,
        }),
      ],
    },
    rules: {
      'import-x/no-restricted-paths': ['error', { basePath: ROOT, zones: fenceZones }],
      // The screen lists load screens lazily, and screens show registered screens in turn: a lazy
      // import is resolved after both modules have run, so such a loop is by design.
      'import-x/no-cycle': ['error', { ignoreExternal: true, allowUnsafeDynamicCyclicDependency: true }],
    },
  },
  {
    // The page's markup is checked for what a keyboard or a screen reader needs.
    files: ['web/**/*.tsx'],
    ...jsxA11y.flatConfigs.recommended,
    rules: {
      ...jsxA11y.flatConfigs.recommended.rules,
      // Components take a `role` of their own (the signed-in role a route is for); only elements carry ARIA's.
      'jsx-a11y/aria-role': ['error', { ignoreNonDOM: true }],
      // The kit's fields are the controls their labels wrap.
      'jsx-a11y/label-has-associated-control': [
        'error',
        { controlComponents: ['KitInput', 'KitSelect', 'KitTextArea', 'Input'], assert: 'either', depth: 4 },
      ],
      // Still found in many screens, mostly the hand-made dimmed layers that close a dialog on a click
      // and fields focused as their dialog opens; warned about, not failed, until those move to the kit's
      // dialog frame, which gives the keyboard its own way out and focuses the first field itself.
      'jsx-a11y/no-autofocus': 'warn',
      'jsx-a11y/click-events-have-key-events': 'warn',
      'jsx-a11y/no-static-element-interactions': 'warn',
      'jsx-a11y/no-noninteractive-element-interactions': 'warn',
      // Two finance lists make each card a button that is also the list's entry; their screens' tests
      // find the cards by that entry, so the cards wait for a change of those screens.
      'jsx-a11y/no-interactive-element-to-noninteractive-role': 'warn',
    },
  },
  {
    // The server counts type-only imports too: a loop of types ties the files together just as much.
    files: ['server/src/**/*.ts'],
    rules: { 'import-x/no-cycle': ['error', { ignoreExternal: true, includeTypes: true }] },
  },
  // The local database's raw connection stays inside core/data (tests that check raw rows use
  // core/data/testing); rich text is shown only by RichTextView. Later entries narrow the list for the
  // folders each rule exempts, since a later entry's options replace an earlier one's.
  {
    files: ['web/**/*.{ts,tsx}'],
    rules: { 'no-restricted-syntax': ['error', NO_RAW_DATABASE, NO_RAW_HTML] },
  },
  {
    files: ['web/core/data/**/*.{ts,tsx}'],
    rules: { 'no-restricted-syntax': ['error', NO_RAW_HTML] },
  },
  {
    files: WRAPPED_LIBRARY_HOMES,
    rules: { 'no-restricted-syntax': ['error', NO_RAW_DATABASE] },
  },
  {
    // Heavy libraries load only through their core wrappers, which import them when a screen first
    // needs them.
    files: ['web/**/*.{ts,tsx}'],
    ignores: WRAPPED_LIBRARY_HOMES,
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        {
          paths: [
            ...DATE_LIBRARY.paths,
            ...WRAPPED_LIBRARIES.map(([name, wrapper]) => ({
              name,
              message: `Use ${wrapper}: the library is configured there once and loaded only when needed.`,
              allowTypeImports: true,
            })),
            {
              // The development server hands back the whole module for a default import, so the
              // screen works there; the production build hands back undefined, and React fails.
              name: '@mdi/react',
              importNames: ['default'],
              message: '@mdi/react has no default export: import { Icon } from it.',
            },
          ],
          patterns: [
            ...DATE_LIBRARY.patterns,
            {
              group: ['@tiptap/*', 'pdfjs-dist/*', 'pdfmake/*', 'katex/*', 'leaflet/*'],
              message: 'Use the core wrapper (web/README.md, "Building blocks", "Libraries").',
              allowTypeImports: true,
            },
          ],
        },
      ],
    },
  },
  {
    files: ['server/**/*.ts', 'e2e/**/*.ts', 'bench/**/*.ts'],
    rules: { '@typescript-eslint/no-restricted-imports': ['error', DATE_LIBRARY] },
  },
);
