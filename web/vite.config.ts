import { fileURLToPath } from 'node:url';
import { loadEnv, type Plugin } from 'vite';
import { defineConfig, type TestProjectConfiguration } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { connectOrigins, serverAddresses } from './core/sync/serverAddresses.ts';
import { mapTileOrigins } from './core/ui/maps/mapTiles.ts';
import { schemaFingerprint } from './core/data/schema/schemaFingerprint.ts';
import { schemaScript } from './core/data/schema/schemaScript.ts';
import { testFileGroups } from './testing/testFiles.ts';

/**
 * Two builds of the page. The product build (`vite build`, into dist/) is what the desktop
 * executable embeds. The test build (`vite build --mode loopback`, into dist-loopback/) starts from
 * testBuild/main.tsx instead, which adds the pages and hooks the browser tests drive; only the
 * loopback host embeds it (shell/CMakeLists.txt reads both folders).
 */
const TEST_BUILD_MODE = 'loopback';

/** Points index.html at the test build's entry; the rest of the page is the same. */
function testBuildEntry(): Plugin {
  return {
    name: 'qen-test-build-entry',
    // Before Vite reads the entry script out of the page.
    transformIndexHtml: {
      order: 'pre',
      handler: (html) => html.replace('src="/main.tsx"', 'src="/testBuild/main.tsx"'),
    },
  };
}

// The origins the page may connect to (and draw map tiles from), for the shell's Content-Security-Policy
// (the asset table reads "server-origins.json" beside index.html).
function serverOriginsFile(): Plugin {
  let origins: string[] = [];
  return {
    name: 'qen-server-origins',
    configResolved(config) {
      const env = loadEnv(config.mode, config.envDir || config.root, 'REACT_APP_');
      origins = [...connectOrigins(serverAddresses(env)), ...mapTileOrigins(env)];
    },
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'server-origins.json', source: `${JSON.stringify(origins)}\n` });
    },
  };
}

// The schema a new database starts from: the shell builds its template database from this file
// (asset "schema-template.json"), so the template never passes through page SQL.
function schemaTemplateFile(): Plugin {
  return {
    name: 'qen-schema-template',
    generateBundle() {
      const source = JSON.stringify({ script: schemaScript, fingerprint: schemaFingerprint(schemaScript) });
      this.emitFile({ type: 'asset', fileName: 'schema-template.json', source: `${source}\n` });
    },
  };
}

const ICON_MODULE = '\0qen-icon:';
const ICON_IMPORT = /import\s*\{([^}]*)\}\s*from\s*['"]@mdi\/js['"];?/g;

/**
 * Each Material Design icon as a module of its own. The icon package is one module of some 7,000
 * paths: the build keeps only the ones the page names, but all of them go wherever that one module
 * goes, and the sign-in page's few icons brought the other two hundred into the script the window
 * starts with. As modules of their own, each icon goes with the screens that draw it. The tests
 * read them so too: every test worker that starts otherwise loads all 7,000 for the few it draws.
 */
function iconModules(): Plugin {
  let icons: Record<string, unknown> | null = null;
  return {
    name: 'qen-icon-modules',
    apply: (_config, { command, mode }) => command === 'build' || mode === 'test',
    enforce: 'pre',
    transform(code, id) {
      if (id.includes('/node_modules/') || !/\.tsx?$/.test(id) || !code.includes('@mdi/js')) return null;
      const next = code.replace(ICON_IMPORT, (statement: string, names: string) => {
        const imports = names
          .split(',')
          .map((name) => name.trim())
          .filter(Boolean)
          .map((name) => {
            const [icon, local = icon] = name.split(/\s+as\s+/);
            return `import ${local} from '${ICON_MODULE}${icon}';`;
          });
        // As many lines as the statement it replaces, so the rest of the file keeps its lines.
        return imports.join(' ') + '\n'.repeat(statement.split('\n').length - 1);
      });
      return next === code ? null : { code: next, map: null };
    },
    resolveId: (id) => (id.startsWith(ICON_MODULE) ? id : null),
    async load(id) {
      if (!id.startsWith(ICON_MODULE)) return null;
      icons ??= (await import('@mdi/js')) as Record<string, unknown>;
      const icon = id.slice(ICON_MODULE.length);
      const path = icons[icon];
      if (typeof path !== 'string') this.error(`@mdi/js has no icon named ${icon}`);
      return `export default ${JSON.stringify(path)};`;
    },
  };
}

/**
 * Most files share a module graph per worker, which saves loading React, the widget kit and the data
 * layer again for every file; files replacing modules get a graph of their own. A worker is kept for
 * the next file only when that file runs in the same project and environment, and files run in
 * project order: so the files in a document and those in Node's globals are projects of their own.
 * Mixed in one, nearly every other file met the other environment and started a new worker, with a
 * new document and the whole graph loaded again.
 */
function testProjects(): TestProjectConfiguration[] {
  const root = fileURLToPath(new URL('.', import.meta.url));
  const { replacingModules, sharedInDocument, sharedInNode } = testFileGroups(root);
  const shared = (name: string, include: string[]): TestProjectConfiguration => ({
    extends: true,
    test: { name, include, isolate: false },
  });
  return [
    { extends: true, test: { name: 'own modules', include: replacingModules } },
    shared('shared modules, document', sharedInDocument),
    shared('shared modules, node', sharedInNode),
  ];
}

export default defineConfig(({ mode }) => {
  const testBuild = mode === TEST_BUILD_MODE;
  return {
    plugins: [
      iconModules(),
      react(),
      serverOriginsFile(),
      schemaTemplateFile(),
      ...(testBuild ? [testBuildEntry()] : []),
    ],
    resolve: {
      alias: {
        '@': fileURLToPath(new URL('.', import.meta.url)),
        // Fonts of Debian packages the page embeds (scripts/setup.sh installs them); the build copies
        // each file it imports into the assets.
        '@debian-fonts': '/usr/share/fonts/truetype',
      },
    },
    // Only REACT_APP_* settings reach the page.
    envPrefix: 'REACT_APP_',
    build: {
      outDir: testBuild ? 'dist-loopback' : 'dist',
      emptyOutDir: true,
      sourcemap: false,
      // A lazy screen's style sheets load before it shows, so it never flashes unstyled; its
      // scripts load with it from the embedded assets anyway. Listing every screen's scripts to
      // fetch ahead took some 60 KB of file names and indexes in the script the window starts with.
      modulePreload: { resolveDependencies: (_file, deps) => deps.filter((dep) => dep.endsWith('.css')) },
    },
    server: { port: 3000, strictPort: true },
    test: {
      // Web Crypto tests need Node's; component tests opt into jsdom per file
      // with a `// @vitest-environment jsdom` comment.
      environment: 'node',
      setupFiles: ['testing/cleanupDom.ts'],
      // Bounds on a test that has stopped moving, not on the machine's speed: a bridge test's round
      // trips and a component's renders have taken many times their usual time on two busy cores.
      testTimeout: 120_000,
      hookTimeout: 180_000,
      // Apollo's client, made in a component test's document, hints at its browser devtools from a
      // timer 10 s later. When that document has gone by then (the worker runs the next file without
      // one), the hint throws "window is not defined" into whichever file runs: none of the page's
      // code runs there, so that one error is left out.
      onUnhandledError: (error) =>
        !(error.message === 'window is not defined' && /@apollo[\\/]client/.test(error.stack ?? '')),
      projects: testProjects(),
    },
  };
});
