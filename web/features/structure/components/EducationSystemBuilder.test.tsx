// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNoticesStore } from '@/core/ui/notices/testing';
import { EducationSystemBuilder } from './EducationSystemBuilder';

afterEach(cleanup);

function open() {
  const store = createNoticesStore();
  const onSave = vi.fn();
  const onCancel = vi.fn();
  render(
    <Provider store={store}>
      <EducationSystemBuilder onSave={onSave} onCancel={onCancel} />
    </Provider>,
  );
  const toast = () => store.getState().notification;
  return { onSave, onCancel, toast };
}

const type = (name: string, value: string) =>
  fireEvent.change(screen.getByRole('textbox', { name }), { target: { value } });
const typeNumber = (name: string, value: string) =>
  fireEvent.change(screen.getByRole('spinbutton', { name }), { target: { value } });
const click = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

function fillValidSystem(examShare = '60') {
  type('System name', '  Our System ');
  type('Term 1', 'First Term');
  type('Grading component 1', 'CA');
  typeNumber('Percentage of grading component 1', '40');
  type('Grading component 2', 'Exam');
  typeNumber('Percentage of grading component 2', examShare);
  type('Category 1', 'Junior');
  type('Class 1 of category 1', 'JSS 1');
  click('Add class');
  type('Class 2 of category 1', 'JSS 2');
}

describe('EducationSystemBuilder', () => {
  it('starts with one term, two grading components and one category with one class', () => {
    open();
    expect(screen.getByRole('textbox', { name: 'System name' }).getAttribute('placeholder')).toBe(
      "e.g. My School's System",
    );
    expect(screen.getAllByPlaceholderText('Term name')).toHaveLength(1);
    expect(screen.getAllByPlaceholderText('e.g. First CA')).toHaveLength(2);
    expect(screen.getAllByPlaceholderText('%')).toHaveLength(2);
    expect(screen.getAllByPlaceholderText('Category name, e.g. Primary')).toHaveLength(1);
    expect(screen.getAllByPlaceholderText('Class name, e.g. Primary 1')).toHaveLength(1);
    screen.getByText('(0% of 100%)');
  });

  it('builds the system from the rows, trimmed, and hands it on', () => {
    const { onSave, toast } = open();
    fillValidSystem();
    click('Add term');
    screen.getByText('(100% of 100%)');
    click('Use this system');
    expect(onSave).toHaveBeenCalledExactlyOnceWith({
      system: 'Our System',
      terms: ['First Term'],
      cass: ['CA', 'Exam'],
      cassPercentages: [40, 60],
      categories: [{ name: 'Junior', classes: ['JSS 1', 'JSS 2'] }],
      classes: ['JSS 1', 'JSS 2'],
    });
    expect(toast().notify).toBe(false);
  });

  it('shows the first problem as an error toast and stays open', () => {
    const { onSave, toast } = open();
    fillValidSystem('59');
    screen.getByText('(99% of 100%)');
    click('Use this system');
    expect(onSave).not.toHaveBeenCalled();
    expect([toast().result, toast().message]).toEqual([
      'error',
      'Grading component percentages must sum to 100 (got 99).',
    ]);
    screen.getByRole('dialog', { name: 'Build your own education system' });
  });

  it('counts a cleared percentage as 0 and drops a nameless component with its percentage', () => {
    const { onSave } = open();
    fillValidSystem('60');
    click('Add grading component');
    typeNumber('Percentage of grading component 3', '15');
    screen.getByText('(115% of 100%)');
    typeNumber('Percentage of grading component 1', '');
    screen.getByText('(75% of 100%)');
    typeNumber('Percentage of grading component 1', '40');
    click('Use this system');
    expect(onSave.mock.calls[0][0]).toMatchObject({ cass: ['CA', 'Exam'], cassPercentages: [40, 60] });
  });

  it('removes rows, and a category left without a name leaves its classes unassigned', () => {
    const { onSave, toast } = open();
    fillValidSystem();
    click('Remove class 2 of category 1');
    expect(screen.queryByRole('textbox', { name: 'Class 2 of category 1' })).toBeNull();
    click('Add category');
    type('Class 1 of category 2', 'SSS 1');
    click('Use this system');
    expect(onSave).not.toHaveBeenCalled();
    expect(toast().message).toBe("These classes aren't assigned to any category: SSS 1.");
  });

  it('closes through the close button', () => {
    const { onCancel, onSave } = open();
    click('Close');
    expect([onCancel.mock.calls.length, onSave.mock.calls.length]).toEqual([1, 0]);
  });
});
