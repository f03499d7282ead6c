// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { makeCsv } from '../utils/schemeImportFixtures';
import { FIRST_COLUMN_MESSAGE } from '../utils/schemeImportTables';

const fakes = vi.hoisted(() => ({
  path: null as string | null,
  bytes: new Uint8Array(),
  opened: [] as unknown[],
  /** When set, reading the file waits for the test to let it go. */
  held: null as Promise<void> | null,
}));
vi.mock('@/core/native/services', () => ({
  openDialog: async (options: unknown) => {
    fakes.opened.push(options);
    return fakes.path;
  },
  readFile: async () => {
    await fakes.held;
    return fakes.bytes;
  },
}));

import { SCHEME_DOCUMENT_FILTER, SCHEME_PARSE_STOPS_AT_STEP, useSchemeDocument } from './useSchemeDocument';

const STRANDED_CSV = new Uint8Array(
  makeCsv([
    ['Week', 'Grammar', 'Reading'],
    ['1', 'Nouns', 'Poems'],
    ['2', 'Mid-term break', 'Mid-term break'],
  ]),
);

beforeEach(() => {
  fakes.path = null;
  fakes.opened = [];
  fakes.held = null;
  fakes.bytes = STRANDED_CSV;
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

async function choose(columns = '') {
  const hook = renderHook(() => useSchemeDocument());
  await act(() => hook.result.current.chooseDocument(columns));
  return hook.result;
}

describe('choosing a scheme-of-work document', () => {
  it('reads the file as a job that Cancel ends once the file is read, keeping nothing for review', async () => {
    let release = () => {};
    fakes.held = new Promise<void>((resolve) => (release = resolve));
    fakes.path = '/home/admin/English scheme.csv';
    const { result } = renderHook(() => useSchemeDocument());
    let chosen: Promise<void> = Promise.resolve();
    await act(async () => {
      chosen = result.current.chooseDocument('');
    });
    expect(result.current.phase).toBe('parsing');
    expect(result.current.parsing.current?.label).toBe('Parsing English scheme.csv…');
    act(() => result.current.parsing.cancel());
    expect(result.current.parsing.current?.stopsAtStep).toBe(SCHEME_PARSE_STOPS_AT_STEP);

    await act(async () => {
      release();
      await chosen;
    });
    expect(result.current).toMatchObject({ phase: 'idle', fileName: null, weeks: [], tables: [], parseError: null });
    expect(result.current.parsing.current).toBeNull();
  });

  it('reads the chosen file into weeks for review, then forgets it on reset', async () => {
    fakes.path = '/home/admin/Documents\\English scheme.csv';
    const result = await choose();
    expect(fakes.opened).toEqual([{ multiple: false, filters: [SCHEME_DOCUMENT_FILTER] }]);
    expect(result.current).toMatchObject({ phase: 'review', fileName: 'English scheme.csv', parseError: null });
    expect(result.current.weeks).toEqual([
      {
        weekNumber: 1,
        topics: [
          { strand: 'Grammar', title: 'Nouns' },
          { strand: 'Reading', title: 'Poems' },
        ],
      },
      { weekNumber: 2, topics: [] },
    ]);
    act(() => result.current.removeStrand(1, 0));
    expect(result.current.weeks[0].topics).toEqual([{ strand: 'Reading', title: 'Poems' }]);
    act(() => result.current.reset());
    expect(result.current).toMatchObject({ phase: 'idle', fileName: null, weeks: [], tables: [] });
  });

  it.each([
    ['a dismissed dialog', null, '', { phase: 'idle', parseError: null }, 1],
    [
      'typed columns not starting with Week',
      '/a.csv',
      'Topic,Week',
      { phase: 'idle', parseError: FIRST_COLUMN_MESSAGE },
      0,
    ],
    [
      'a file the parser refuses',
      '/scheme.doc',
      '',
      { phase: 'error', parseError: "Old .doc files can't be read. Open it in Word, choose Save As and pick .docx." },
      1,
    ],
  ])('on %s', async (_, path, columns, state, dialogs) => {
    fakes.path = path;
    const result = await choose(columns);
    expect(result.current).toMatchObject(state);
    expect(fakes.opened).toHaveLength(dialogs);
    if (state.phase === 'error') {
      expect(console.error).toHaveBeenCalledWith('[SchemeOfWorkImportPanel] parse failed:', expect.any(Error));
    }
  });
});
