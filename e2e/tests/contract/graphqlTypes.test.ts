import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { allModules } from '../../../server/src/graphql/schema';
import { registeredAreas } from '../../../server/src/graphql/areas';
import { generateAll, type TypedModule } from '../../codegen/generate';
import { pageDocumentFiles, REPO, WEB } from '../../codegen/pageDocuments';
import { UNTYPED_PAGE_AREAS, UNTYPED_SERVER_AREAS } from '../../codegen/untypedAreas';

/** The untyped lists never grow: lower these when an area comes off its list. */
const MOST_UNTYPED_PAGE_AREAS = 34;
const MOST_UNTYPED_SERVER_AREAS = 34;

let generated: Awaited<ReturnType<typeof generateAll>>;
beforeAll(async () => {
  generated = await generateAll((path) => import(join(WEB, path)));
});

function generatedFilesIn(dir: string, out: string[] = []): string[] {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.isDirectory()) {
      if (!['node_modules', 'dist', 'dist-loopback'].includes(entry.name)) generatedFilesIn(join(dir, entry.name), out);
    } else if (entry.name.endsWith('.generated.ts')) out.push(join(dir, entry.name));
  }
  return out;
}

describe('the schema and the types generated from it', () => {
  it('are as the checked-in files hold them (else run `npm run codegen`)', () => {
    const stale = [...generated.files]
      .filter(([file, text]) => {
        try {
          return readFileSync(file, 'utf8') !== text;
        } catch {
          return true;
        }
      })
      .map(([file]) => relative(REPO, file));
    expect(stale).toEqual([]);
  });

  it('leave no page types behind for a module that no longer has them', () => {
    const left = generatedFilesIn(WEB)
      .filter((file) => !generated.files.has(file))
      .map((file) => relative(REPO, file));
    expect(left).toEqual([]);
  });
});

/** `TypedDocumentNode<A, B>` as a pattern that takes Prettier's line breaks. */
function declaration(name: string, annotation: string): RegExp {
  const [, first, second] = /^TypedDocumentNode<(\w+), (\w+)>$/.exec(annotation)!;
  return new RegExp(`export const ${name}: TypedDocumentNode<\\s*${first},\\s*${second},?\\s*> =`);
}

const HAND_TYPED_ANSWER =
  /\b(useQuery|useLazyQuery|useMutation|useSubscription|useSuspenseQuery|useBackgroundQuery)<|\.(query|mutate|subscribe|watchQuery|readQuery|writeQuery)</;

describe('typed operations', () => {
  it('declare each document outside the untyped areas with its generated types', () => {
    const wrong = generated.modules.flatMap(({ path, annotations }: TypedModule) => {
      const text = readFileSync(join(WEB, path), 'utf8');
      return [...annotations]
        .filter(([name, annotation]) => !declaration(name, annotation).test(text))
        .map(([name, annotation]) => `${path}: export const ${name}: ${annotation} = …`);
    });
    expect(wrong).toEqual([]);
  });

  it('export every document they write, so that it gets its types', () => {
    const typed = new Map(generated.modules.map((module) => [module.path, module]));
    const hidden = pageDocumentFiles()
      .filter((file) => typed.has(file.path))
      .filter((file) => {
        const exported = [...file.text.matchAll(/export const \w+(?::[^=]+)? =\s*(gql`|parse\(`)/g)].length;
        return exported < file.documents;
      })
      .map((file) => file.path);
    expect(hidden).toEqual([]);
  });

  it('leave no hand-written answer type at a use site outside the untyped areas', () => {
    const files: string[] = [];
    for (const root of ['core', 'features']) {
      for (const area of readdirSync(join(WEB, root))) {
        if (!UNTYPED_PAGE_AREAS.includes(`${root}/${area}`)) files.push(...sourcesIn(join(WEB, root, area)));
      }
    }
    const handTyped = files
      .filter((file) => HAND_TYPED_ANSWER.test(readFileSync(file, 'utf8')))
      .map((file) => relative(REPO, file));
    expect(handTyped).toEqual([]);
  });

  it('attach typed resolvers in every stand-in area outside the untyped list', () => {
    const untyped = [{ area: 'sync', modules: allModules().slice(0, 1) }]
      .concat(registeredAreas.map((entry) => ({ area: entry.area, modules: entry.operations.modules() })))
      .filter((entry) => entry.modules.some((module) => module.typed !== true))
      .map((entry) => entry.area);
    expect(untyped.filter((area) => !UNTYPED_SERVER_AREAS.includes(area))).toEqual([]);
    expect(UNTYPED_SERVER_AREAS.filter((area) => !untyped.includes(area))).toEqual([]);
  });

  it('list only areas that still hold untyped documents, and never more of them', () => {
    const withDocuments = new Set(pageDocumentFiles().map((file) => file.area));
    expect(UNTYPED_PAGE_AREAS.filter((area) => !withDocuments.has(area))).toEqual([]);
    expect(UNTYPED_PAGE_AREAS.length).toBeLessThanOrEqual(MOST_UNTYPED_PAGE_AREAS);
    expect(UNTYPED_SERVER_AREAS.length).toBeLessThanOrEqual(MOST_UNTYPED_SERVER_AREAS);
  });
});

function sourcesIn(dir: string, out: string[] = []): string[] {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.isDirectory()) {
      if (!['__tests__', 'testing'].includes(entry.name)) sourcesIn(join(dir, entry.name), out);
    } else if (/\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name)) out.push(join(dir, entry.name));
  }
  return out;
}
