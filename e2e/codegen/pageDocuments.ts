/**
 * Finds the page's GraphQL documents in its sources. A document's text may be assembled from
 * shared selections and fragments at load, so the documents are read from each module's exports,
 * as the page sends them, not plucked from the source text.
 */
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { DocumentNode } from 'graphql';
import { createServer } from 'vite';

export const REPO = fileURLToPath(new URL('../../', import.meta.url));
export const WEB = join(REPO, 'web');

/** A `gql` template or a `parse` of a template: where a document is written. */
const DOCUMENT_WRITTEN = /(?<![.\w])(gql`|parse\(`)/g;

/** Folders that hold no product code. */
const SKIPPED = new Set(['node_modules', 'dist', 'dist-loopback', 'testing', 'testBuild', 'scripts', '__tests__']);

export interface PageSourceFile {
  /** Path under `web/`, with forward slashes. */
  path: string;
  /** `core/<part>` or `features/<area>`. */
  area: string;
  text: string;
  /** How many documents the file writes. */
  documents: number;
}

function walk(dir: string, out: string[]): string[] {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.isDirectory()) {
      if (!SKIPPED.has(entry.name)) walk(join(dir, entry.name), out);
    } else if (/\.tsx?$/.test(entry.name) && !/\.(test|generated)\.tsx?$/.test(entry.name)) {
      out.push(join(dir, entry.name));
    }
  }
  return out;
}

/** The product sources of `web/core` and `web/features` that write at least one document. */
export function pageDocumentFiles(): PageSourceFile[] {
  const files = [...walk(join(WEB, 'core'), []), ...walk(join(WEB, 'features'), [])];
  return files.flatMap((file) => {
    const text = readFileSync(file, 'utf8');
    const documents = text.match(DOCUMENT_WRITTEN)?.length ?? 0;
    if (!documents) return [];
    const path = relative(WEB, file).split('\\').join('/');
    const area = path.split('/').slice(0, 2).join('/');
    return [{ path, area, text, documents }];
  });
}

export const isDocument = (value: unknown): value is DocumentNode =>
  typeof value === 'object' && value !== null && (value as { kind?: unknown }).kind === 'Document';

/** Loads a page module (by its path under `web/`) and answers its exports. */
export type PageModuleLoader = (path: string) => Promise<Record<string, unknown>>;

/** A module's exported documents by export name, as the page sends them. */
export async function exportedDocuments(load: PageModuleLoader, path: string): Promise<[string, DocumentNode][]> {
  const loaded = await load(path);
  return Object.entries(loaded).filter((entry): entry is [string, DocumentNode] => isDocument(entry[1]));
}

/**
 * Loads page modules outside a test run through Vite, as the page's tests do (its `@/` paths, and
 * Apollo's CommonJS build read with its named exports, which Node's own loader cannot see).
 */
export async function withViteLoader<T>(use: (load: PageModuleLoader) => Promise<T>): Promise<T> {
  const server = await createServer({
    configFile: false,
    root: WEB,
    logLevel: 'error',
    appType: 'custom',
    resolve: { alias: { '@': `${WEB}/` } },
    server: { middlewareMode: true, hmr: false, ws: false, watch: null },
    optimizeDeps: { noDiscovery: true, include: [] },
  });
  try {
    return await use((path) => server.ssrLoadModule(join(WEB, path)));
  } finally {
    await server.close();
  }
}

/** "GET_RISK_WEIGHTS" → "GetRiskWeights"; "riskWeightsQuery" → "RiskWeightsQuery". */
export function typeBaseName(exportName: string): string {
  if (/^[A-Z0-9_]+$/.test(exportName)) {
    return exportName
      .split('_')
      .filter(Boolean)
      .map((word) => word[0] + word.slice(1).toLowerCase())
      .join('');
  }
  return exportName[0].toUpperCase() + exportName.slice(1);
}
