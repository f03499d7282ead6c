// Import fences for the whole repository. Only import rules live here: the type check covers the rest,
// and style is Prettier's job. web/README.md explains the layers these zones hold.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import tseslint from 'typescript-eslint';
import importX from 'eslint-plugin-import-x';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import reactHooks from 'eslint-plugin-react-hooks';

const ROOT = path.dirname(fileURLToPath(import.meta.url));

/** The page's platform layers, lowest first: each may import only the layers before it. */
const LAYERS = ['native', 'data', 'sync', 'ui', 'app'];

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

const fenceZones = [
  ...layerZones,
  ...areaZones,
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

/**
 * Files that still import a layer above their own, each waiting to have the upper piece handed in.
 * Listed so the fence holds for every other file; remove a line when its file is mended.
 */
const KNOWN_UPWARD_IMPORTS = [
  // The state store sits in core/app, yet the sync layer reports into it (notices, session expiry, the
  // Apollo cache reset at sign-out) and the kit reads its toasts and status from it.
  'web/core/sync/apolloClient.ts',
  'web/core/sync/apolloClient.test.ts',
  'web/core/sync/sessionExpiry.ts',
  'web/core/sync/provider/syncNotices.ts',
  'web/core/sync/provider/SyncEngineProvider.tsx',
  'web/core/sync/provider/SyncEngineProvider.test.tsx',
  'web/core/sync/hooks/useOfflineSave.ts',
  'web/core/sync/hooks/useOfflineSave.test.tsx',
  'web/core/sync/hooks/useOfflineSave.bridge.test.tsx',
  'web/core/sync/hooks/useOfflineSave.pictures.test.tsx',
  'web/core/ui/kit/useNotify.ts',
  'web/core/ui/kit/Message.tsx',
  'web/core/ui/kit/NotificationPortal.tsx',
  'web/core/ui/kit/kit.test.tsx',
  'web/core/ui/compact/kitHelpers.ts',
  'web/core/ui/compact/kit.test.tsx',
  'web/core/ui/images/Upload.test.tsx',
  // The administrator's sign-in page carries the school sign-up form.
  'web/core/app/signin/roleLoginPages.tsx',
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

export default tseslint.config(
  {
    ignores: [
      '**/node_modules/**',
      '**/dist/**',
      'shell/**',
      'bench/**',
      // Planted faults for the fence test; linted there on purpose.
      'web/testing/lintFixtures/**',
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
    // Heavy libraries load only through their core wrappers, which import them when a screen first
    // needs them; rich text reaches the page only through the one sanitiser configuration.
    files: ['web/**/*.{ts,tsx}'],
    ignores: WRAPPED_LIBRARY_HOMES,
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        {
          paths: WRAPPED_LIBRARIES.map(([name, wrapper]) => ({
            name,
            message: `Use ${wrapper}: the library is configured there once and loaded only when needed.`,
            allowTypeImports: true,
          })),
          patterns: [
            {
              group: ['@tiptap/*', 'pdfjs-dist/*', 'pdfmake/*', 'katex/*', 'leaflet/*'],
              message: 'Use the core wrapper (web/README.md, "Building blocks: libraries").',
              allowTypeImports: true,
            },
          ],
        },
      ],
      'no-restricted-syntax': [
        'error',
        {
          selector: "JSXAttribute[name.name='dangerouslySetInnerHTML']",
          message: 'Show rich text with RichTextView (core/ui/richText), which sanitises it.',
        },
      ],
    },
  },
  {
    files: KNOWN_UPWARD_IMPORTS,
    rules: { 'import-x/no-restricted-paths': 'off' },
  },
);
