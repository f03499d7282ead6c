// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { InvigilatorPicker, type Invigilator } from './InvigilatorPicker';
import { SearchableMultiPicker } from './SearchableMultiPicker';

afterEach(cleanup);

const shown = (value: unknown) => screen.getByRole('status').textContent === JSON.stringify(value);
const output = () => JSON.parse(screen.getByRole('status').textContent!);

describe('SearchableMultiPicker', () => {
  const OPTIONS = [
    { id: 'c1', label: 'JSS 1 Gold' },
    { id: 'c2', label: 'JSS 2 Blue' },
    { id: 'c3', label: 'SS 1 Gold' },
  ];
  function Picker({ initial = [] as string[] }) {
    const [ids, setIds] = useState(initial);
    return (
      <>
        <SearchableMultiPicker
          label="Allowed Classes"
          helperText="Leave empty to allow every class"
          options={OPTIONS}
          selectedIds={ids}
          onChange={setIds}
        />
        <output>{JSON.stringify(ids)}</output>
      </>
    );
  }
  const boxes = () => screen.queryAllByRole('checkbox').map((b) => b.parentElement!.textContent);
  const search = () => screen.getByPlaceholderText('Search allowed classes…');

  it.each([
    ['', ['JSS 1 Gold', 'JSS 2 Blue', 'SS 1 Gold']],
    ['  gold ', ['JSS 1 Gold', 'SS 1 Gold']],
    ['JSS', ['JSS 1 Gold', 'JSS 2 Blue']],
    ['purple', []],
    ['(*"', []],
  ])('the search %j shows %j', (text, labels) => {
    render(<Picker />);
    fireEvent.change(search(), { target: { value: text } });
    expect(boxes()).toEqual(labels);
    expect(screen.queryByText('No matches') !== null).toBe(labels.length === 0);
  });

  it('adds and removes ids, counts them, and keeps the helper text', () => {
    render(<Picker initial={['c3']} />);
    screen.getByText('1 selected');
    screen.getByText('Leave empty to allow every class');
    fireEvent.click(screen.getByLabelText('JSS 2 Blue'));
    expect(shown(['c3', 'c2'])).toBe(true);
    screen.getByText('2 selected');
    fireEvent.click(screen.getByLabelText('SS 1 Gold'));
    fireEvent.click(screen.getByLabelText('JSS 2 Blue'));
    expect(shown([])).toBe(true);
    expect(screen.queryByText(/selected$/)).toBeNull();
  });
});

describe('InvigilatorPicker', () => {
  const TEACHERS = [
    { id: 't1', firstName: 'grace', lastName: 'ADEBAYO' },
    { id: 't2', firstName: 'Musa', lastName: 'Bello' },
    { id: 't3', firstName: 'Grace', lastName: 'Okafor' },
  ];
  function Picker({ initial }: { initial: Invigilator[] }) {
    const [selected, setSelected] = useState(initial);
    return (
      <>
        <InvigilatorPicker selected={selected} onChange={setSelected} teachers={TEACHERS} />
        <output>{JSON.stringify(selected)}</output>
      </>
    );
  }
  const chips = () =>
    screen.queryByRole('list', { name: 'Invigilators' })
      ? within(screen.getByRole('list', { name: 'Invigilators' }))
          .getAllByRole('listitem')
          .map((li) => li.firstChild!.textContent)
      : [];
  const type = (text: string) =>
    fireEvent.change(screen.getByPlaceholderText('Search teachers…'), { target: { value: text } });

  it('names ids and objects alike, and an unknown id by itself', () => {
    render(<Picker initial={['t1', { id: 't2', firstName: 'musa', lastName: 'bello' }, 'gone']} />);
    expect(chips()).toEqual(['Grace Adebayo', 'Musa Bello', 'Teacher gone']);
    fireEvent.click(screen.getByRole('button', { name: 'Remove Musa Bello' }));
    expect(output()).toEqual(['t1', 'gone']);
  });

  it('lists matching teachers only while text is typed, ticking those chosen', () => {
    render(<Picker initial={['t1']} />);
    expect(screen.queryByRole('listbox')).toBeNull();
    type('grace');
    const options = screen.getAllByRole('option');
    expect(options.map((o) => o.textContent)).toEqual(['Grace Adebayo ✓', 'Grace Okafor']);
    type('grace bel');
    screen.getByText('No teachers found');
    type('MUSA b');
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['Musa Bello']);
    type('   ');
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('adds the teacher record and removes a chosen one from the drop-down', () => {
    render(<Picker initial={['t1']} />);
    type('grace');
    fireEvent.click(screen.getByRole('option', { name: 'Grace Okafor' }));
    expect(output()).toEqual(['t1', TEACHERS[2]]);
    fireEvent.click(screen.getByRole('option', { name: /Grace Adebayo/ }));
    expect(output()).toEqual([TEACHERS[2]]);
    expect(chips()).toEqual(['Grace Okafor']);
  });
});
