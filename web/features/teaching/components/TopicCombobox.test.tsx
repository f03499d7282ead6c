// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TOPIC_SEARCH_DELAY_MS, TopicCombobox } from './TopicCombobox';

const FOUND = [
  { id: 't1', title: 'Fractions', objective: null, status: 'APPROVED' },
  { id: 't2', title: 'Decimals', objective: null, status: 'PENDING_REVIEW' },
];

function setUp(found = FOUND) {
  const fetchTopics = vi.fn(async () => found);
  const onCreate = vi.fn(async ({ title }: { title: string }) => ({ id: 'new', title, status: 'PENDING_REVIEW' }));
  const onChange = vi.fn();
  render(
    <TopicCombobox
      value={null}
      subject="maths"
      classGrade={0}
      school="school-1"
      fetchTopics={fetchTopics}
      onCreate={onCreate}
      onChange={onChange}
    />,
  );
  return { fetchTopics, onCreate, onChange, box: screen.getByRole('combobox', { name: 'Topic' }) };
}

async function type(box: HTMLElement, text: string) {
  for (let i = 1; i <= text.length; i += 1) {
    fireEvent.change(box, { target: { value: text.slice(0, i) } });
    await act(async () => vi.advanceTimersByTime(50));
  }
}

const settle = () => act(async () => vi.advanceTimersByTime(TOPIC_SEARCH_DELAY_MS));

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('the topic box', () => {
  it('searches once, 300 ms after the last keystroke, with the trimmed text', async () => {
    const { fetchTopics, box } = setUp();
    await type(box, 'Frac ');
    expect(fetchTopics).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(TOPIC_SEARCH_DELAY_MS - 51));
    expect(fetchTopics).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(1));
    expect(fetchTopics).toHaveBeenCalledTimes(1);
    expect(fetchTopics).toHaveBeenCalledWith({ subject: 'maths', classGrade: 0, search: 'Frac' });
  });

  it.each([
    ['a title found in another case', 'fractions', false],
    ['a new title', 'Ratio', true],
  ])('offers to add %s: %s', async (_, text, offered) => {
    const { box } = setUp();
    await type(box, text);
    await settle();
    const add = screen.queryByRole('option', { name: `+ Add New Topic "${text}"` });
    expect(Boolean(add)).toBe(offered);
  });

  it('marks pending topics, chooses one, and chooses the topic it adds', async () => {
    const { box, onChange, onCreate } = setUp();
    fireEvent.focus(box);
    await settle();
    screen.getByRole('option', { name: 'Decimals Pending' });
    fireEvent.click(screen.getByRole('option', { name: 'Fractions' }));
    expect(onChange).toHaveBeenLastCalledWith(FOUND[0]);
    expect(screen.queryByRole('listbox')).toBeNull();

    await type(box, 'Ratio');
    await settle();
    fireEvent.click(screen.getByRole('option', { name: '+ Add New Topic "Ratio"' }));
    await act(async () => undefined);
    expect(onCreate).toHaveBeenCalledWith({ school: 'school-1', subject: 'maths', classGrade: 0, title: 'Ratio' });
    expect(onChange).toHaveBeenLastCalledWith({ id: 'new', title: 'Ratio', status: 'PENDING_REVIEW' });
  });

  it('says nothing was found when it cannot offer a new topic either', async () => {
    const { box } = setUp([]);
    fireEvent.focus(box);
    await settle();
    screen.getByText('No topics found');
  });
});
