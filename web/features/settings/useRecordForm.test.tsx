// @vitest-environment jsdom
import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { useRecordForm } from './useRecordForm';

type Rec = { id?: string; name?: string; phone?: string; address?: { city?: string; zip?: string }; tags?: string[] };
type Form = { name: string; phone: string; address: { city: string; zip: string }; tags: string[] };

const build = (r: Rec): Form => ({
  name: r.name ?? '',
  phone: r.phone ?? '',
  address: { city: r.address?.city ?? '', zip: r.address?.zip ?? '' },
  tags: r.tags ?? [],
});

const START: Rec = {
  id: 's1',
  name: 'Green Hill',
  phone: '+234 1',
  address: { city: 'Ikeja', zip: '100' },
  tags: ['a'],
};

/** A step either brings a new copy of the record or is the user changing the form. */
type Step = { record: Rec } | { edit: (form: Form) => Form };

function run(start: Rec, steps: Step[]) {
  const hook = renderHook(({ record }) => useRecordForm(record, build), { initialProps: { record: start } });
  for (const step of steps) {
    if ('record' in step) hook.rerender({ record: step.record });
    else act(() => hook.result.current[1](step.edit(hook.result.current[0])));
  }
  return hook.result.current[0];
}

afterEach(cleanup);

describe('useRecordForm with later copies of the record', () => {
  const cases: Array<{ name: string; start?: Rec; steps: Step[]; expected: Partial<Form> }> = [
    {
      name: 'a copy arriving while nothing is edited shows its values',
      steps: [{ record: { ...START, name: 'Blue Hill', phone: '+234 2' } }],
      expected: { name: 'Blue Hill', phone: '+234 2' },
    },
    {
      name: 'an edited field keeps what the user typed while the other fields follow',
      steps: [{ edit: (f) => ({ ...f, name: 'Typed' }) }, { record: { ...START, name: 'Synced', phone: '+234 9' } }],
      expected: { name: 'Typed', phone: '+234 9' },
    },
    {
      name: 'once the typed value is saved into the record the field follows the record again',
      steps: [
        { edit: (f) => ({ ...f, name: 'Typed' }) },
        { record: { ...START, name: 'Typed' } },
        { record: { ...START, name: 'Renamed elsewhere' } },
      ],
      expected: { name: 'Renamed elsewhere' },
    },
    {
      name: 'a copy that changes an edited field does not override the typed value, nor do later ones',
      steps: [
        { edit: (f) => ({ ...f, name: 'Typed' }) },
        { record: { ...START, name: 'Synced' } },
        { record: { ...START, name: 'Synced again', phone: '+234 3' } },
      ],
      expected: { name: 'Typed', phone: '+234 3' },
    },
    {
      name: 'a field typed back to its record value counts as untouched',
      steps: [
        { edit: (f) => ({ ...f, name: 'Typed' }) },
        { edit: (f) => ({ ...f, name: 'Green Hill' }) },
        { record: { ...START, name: 'Synced' } },
      ],
      expected: { name: 'Synced' },
    },
    {
      name: 'nested objects merge field by field',
      steps: [
        { edit: (f) => ({ ...f, address: { ...f.address, city: 'Typed city' } }) },
        { record: { ...START, address: { city: 'Lekki', zip: '200' } } },
      ],
      expected: { address: { city: 'Typed city', zip: '200' } },
    },
    {
      name: 'an edited list is kept whole',
      steps: [{ edit: (f) => ({ ...f, tags: ['a', 'b'] }) }, { record: { ...START, tags: ['c'] } }],
      expected: { tags: ['a', 'b'] },
    },
    {
      name: 'a record that had not arrived at first fills the whole form, typed values included',
      start: {},
      steps: [{ edit: (f) => ({ ...f, name: 'Typed early' }) }, { record: START }],
      expected: { name: 'Green Hill', phone: '+234 1' },
    },
    {
      name: 'a record emptied at sign-out leaves the form as it is',
      steps: [{ record: {} }],
      expected: { name: 'Green Hill', address: { city: 'Ikeja', zip: '100' } },
    },
  ];

  it.each(cases)('$name', ({ start = START, steps, expected }) => {
    expect(run(start, steps)).toMatchObject(expected);
  });

  it('keeps the same form object when a new copy changes nothing the form shows', () => {
    const hook = renderHook(({ record }) => useRecordForm(record, build), { initialProps: { record: START } });
    const before = hook.result.current[0];
    hook.rerender({ record: { ...START, email: 'x@y.test' } as Rec });
    expect(hook.result.current[0]).toBe(before);
  });
});
