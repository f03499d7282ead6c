// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ClassSelector } from './ClassSelector';

afterEach(cleanup);

const CLASSES = ['JSS 1', 'JSS 2', 'JSS 3', 'SS 1', 'SS 2', 'SS 3'];
const CATEGORIES = [
  { name: 'Junior', classes: ['JSS 1', 'JSS 2', 'JSS 3', 'JSS 4'] },
  { name: 'Senior', classes: ['SS 1', 'SS 2', 'SS 3'] },
];

function Picker() {
  const [selected, setSelected] = useState<number[]>([]);
  return (
    <>
      <ClassSelector classes={CLASSES} categories={CATEGORIES} selected={selected} onChange={setSelected} />
      <output>{JSON.stringify(selected)}</output>
    </>
  );
}

describe('ClassSelector', () => {
  it('adds in level order and removes a chosen level again', () => {
    render(<Picker />);
    const pick = (name: string) => fireEvent.click(screen.getByRole('button', { name }));
    pick('SS 3');
    pick('JSS 3');
    expect(screen.getByRole('status').textContent).toBe('[2,5]');
    pick('JSS 3');
    expect(screen.getByRole('status').textContent).toBe('[5]');
  });

  it('groups by category and skips names the class list does not have', () => {
    render(<Picker />);
    expect(screen.getByRole('group', { name: 'Junior' }).textContent).toBe('JuniorJSS 1JSS 2JSS 3');
    expect(screen.queryByRole('button', { name: 'JSS 4' })).toBeNull();
  });

  it('shows every level without categories, and ignores clicks while disabled', () => {
    const onChange = vi.fn();
    render(<ClassSelector classes={CLASSES} selected={[1]} onChange={onChange} disabled />);
    expect(screen.getAllByRole('button')).toHaveLength(6);
    expect(screen.getByRole('button', { name: 'JSS 2' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'JSS 1' }));
    expect(onChange).not.toHaveBeenCalled();
  });

  it('says so when the school has no classes', () => {
    render(<ClassSelector classes={[]} selected={[]} onChange={() => undefined} />);
    screen.getByText("This school doesn't have any classes configured under its education system yet.");
  });
});
