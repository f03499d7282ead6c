// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SessionTermOptions } from '../hooks/useSessionTermOptions';
import { toSessionOption } from '../utils/sessions';
import { SessionTermFilter } from './SessionTermFilter';

afterEach(cleanup);

const sessions = [
  {
    id: 's2026',
    year: 2026,
    currentTerm: 1,
    terms: [
      { id: 'a1', name: 'First Term' },
      { id: 'a2', name: 'Second Term' },
    ],
  },
  { id: 's2025', year: 2025, currentTerm: 0, terms: [] },
].map(toSessionOption);
const data: SessionTermOptions = {
  sessions,
  loading: false,
  currentSessionId: 's2026',
  termsOf: (id) => sessions.find((s) => s.id === id)?.terms ?? [],
  termIdsOf: (id) => (sessions.find((s) => s.id === id)?.terms ?? []).map((t) => t.id),
  sessionOfTerm: () => null,
};

const select = (name: string) => screen.getByRole('combobox', { name }) as HTMLSelectElement;
const texts = (name: string) => [...select(name).options].map((o) => o.text);

describe('SessionTermFilter', () => {
  it.each([
    [false, '', ['Select a session…', '2026/2027', '2025/2026'], ['Select a session first…']],
    [true, '', ['All sessions', '2026/2027', '2025/2026'], ['Select a session first…']],
    [false, 's2026', ['Select a session…', '2026/2027', '2025/2026'], ['Select a term…', 'First Term', 'Second Term']],
    [true, 's2026', ['All sessions', '2026/2027', '2025/2026'], ['All terms', 'First Term', 'Second Term']],
  ])('with allowAll %s and session "%s" offers its choices', (allowAll, sessionId, sessionTexts, termTexts) => {
    render(
      <SessionTermFilter data={data} sessionId={sessionId} termId="" onChange={() => undefined} allowAll={allowAll} />,
    );
    expect([texts('Session'), texts('Term')]).toEqual([sessionTexts, termTexts]);
    expect(select('Term').disabled).toBe(sessionId === '');
  });

  it.each([
    ['takes the session current term', false, 's2026', { sessionId: 's2026', termId: 'a2' }],
    ['leaves the term at "All terms" with allowAll', true, 's2026', { sessionId: 's2026', termId: '' }],
    ['has no term in a session without terms', false, 's2025', { sessionId: 's2025', termId: '' }],
    ['clears both with the empty choice', false, '', { sessionId: '', termId: '' }],
  ])('choosing a session %s', (_case, allowAll, chosen, expected) => {
    const onChange = vi.fn();
    render(<SessionTermFilter data={data} sessionId="s2025" termId="x" onChange={onChange} allowAll={allowAll} />);
    fireEvent.change(select('Session'), { target: { value: chosen } });
    expect(onChange).toHaveBeenCalledExactlyOnceWith(expected);
  });

  it('chooses a term within the chosen session, and is locked while disabled', () => {
    const onChange = vi.fn();
    const { rerender } = render(<SessionTermFilter data={data} sessionId="s2026" termId="a2" onChange={onChange} />);
    fireEvent.change(select('Term'), { target: { value: 'a1' } });
    expect(onChange).toHaveBeenCalledExactlyOnceWith({ sessionId: 's2026', termId: 'a1' });
    rerender(<SessionTermFilter data={data} sessionId="s2026" termId="a2" onChange={onChange} disabled />);
    expect([select('Session').disabled, select('Term').disabled]).toEqual([true, true]);
  });

  it('labels each select in a field of the given class, marked when required', () => {
    const { container } = render(
      <SessionTermFilter
        data={data}
        sessionId=""
        termId=""
        onChange={() => undefined}
        fieldClassName="field"
        required
      />,
    );
    const fields = [...container.querySelectorAll('label.field')];
    expect(fields.map((f) => [f.firstChild?.textContent, f.querySelector('select') !== null])).toEqual([
      ['Session *', true],
      ['Term *', true],
    ]);
  });

  it('hands each select to the caller to wrap', () => {
    const wrap = (label: string, child: ReactNode) => (
      <div key={label} data-testid="wrapped">
        <span>{label}</span>
        {child}
      </div>
    );
    render(<SessionTermFilter data={data} sessionId="" termId="" onChange={() => undefined} wrap={wrap} />);
    expect(screen.getAllByTestId('wrapped').map((w) => w.textContent?.split('Select')[0])).toEqual(['Session', 'Term']);
  });
});
