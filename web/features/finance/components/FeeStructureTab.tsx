import { useMutation, useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { KitButton, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { failureMessage } from '@/core/ui/compact/kitHelpers';
import { FEE_STRUCTURE, SAVE_FEE_STRUCTURE } from '../api/feeOperations';
import {
  ALL_CLASSES,
  columnTotal,
  hasDuplicateLineName,
  modelFromStructure,
  nextRowId,
  saveInput,
  saveToast,
  termLabel,
  type ApplyCounts,
  type FeeModel,
  type FeeStructure,
  type FeeTerm,
  type TermStudentRow,
} from '../utils/feeGrid';
import { formatNaira } from '../utils/money';
import styles from './Finance.module.css';

export interface FeeStructureTabProps {
  term: FeeTerm;
  classes: Array<{ id: string; name: string }>;
  feeTypeNames: string[];
  rows: TermStudentRow[];
  notify: (result: 'success' | 'error', message: string) => void;
  onApplied: () => void;
}

/** The term's fee lines, a column for all classes and one per class with its own fees, and the due date. */
export function FeeStructureTab({ term, classes, feeTypeNames, rows, notify, onApplied }: FeeStructureTabProps) {
  const answer = useQuery<{ feeStructure: FeeStructure | null }>(FEE_STRUCTURE, {
    variables: { term: term.id },
    fetchPolicy: 'network-only',
  });
  const [save, saving] = useMutation<{
    saveFeeStructure: { structure: FeeStructure; applied: ApplyCounts | null } | null;
  }>(SAVE_FEE_STRUCTURE, { errorPolicy: 'all' });
  const structure = answer.data?.feeStructure ?? null;
  const [model, setModel] = useState<FeeModel | null>(null);
  // A structure that arrives (first load, or again after a save) rebuilds the model.
  useEffect(() => {
    if (structure) setModel(modelFromStructure(structure, feeTypeNames));
    // Fee type names only seed a structure without lines; a later answer of them changes nothing typed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [structure]);

  if (!model) {
    if (answer.loading) return <p className={styles.empty}>Loading the fee structure…</p>;
    if (answer.error)
      return (
        <p className={styles.empty}>Could not load the fee structure. Check the connection and reopen this tab.</p>
      );
    return (
      <div className={styles.card}>
        <p className={styles.muted}>
          {termLabel(term)} has no fee structure yet, and no earlier term has one to start from.
        </p>
        <KitButton onClick={() => setModel({ ...modelFromStructure({}, feeTypeNames), dirty: true })}>
          Start a fee structure
        </KitButton>
      </div>
    );
  }

  const edit = (change: (m: FeeModel) => Partial<FeeModel>) => setModel({ ...model, ...change(model), dirty: true });
  const setAmount = (column: string, rowId: string, text: string) =>
    edit((m) => ({ amounts: { ...m.amounts, [column]: { ...m.amounts[column], [rowId]: text } } }));
  const className = (id: string) => classes.find((c) => c.id === id)?.name || 'Class';
  const columns = [ALL_CLASSES, ...model.classColumns];
  const unbilled = rows.filter((r) => !r.invoiceId).length;

  const submit = async (apply: boolean) => {
    if (hasDuplicateLineName(model)) return notify('error', 'Two fee lines have the same name.');
    let result;
    try {
      result = await save({ variables: { input: saveInput(model, term.id, apply) } });
    } catch (error) {
      return notify('error', failureMessage({ error }) ?? 'Could not save the fee structure.');
    }
    const saved = result.data?.saveFeeStructure;
    if (!saved || result.errors?.length)
      return notify('error', failureMessage({ errors: result.errors }) ?? 'Could not save the fee structure.');
    notify('success', saveToast(saved.applied));
    if (saved.applied) onApplied();
    await answer.refetch().catch(() => undefined);
    setModel(modelFromStructure(saved.structure, feeTypeNames));
  };

  return (
    <div className={styles.card}>
      <p>
        What every student owes for {termLabel(term)}. Add a class only if it pays something different.
        {structure?.copiedFromTermId && !structure.appliedAt
          ? ' These amounts were copied from the previous term; check them before applying.'
          : ''}
        {rows.length > 0 && unbilled > 0
          ? ` ${unbilled}${unbilled === 1 ? ' student has' : ' students have'} no bill for this term yet.`
          : ''}
      </p>
      <table className={styles.table}>
        <thead>
          <tr>
            <th>Fee</th>
            <th>All classes</th>
            {model.classColumns.map((id) => (
              <th key={id}>
                {className(id)}
                <button
                  type="button"
                  className={styles.removeColumn}
                  title="Back to the all-classes fees"
                  aria-label={`Remove ${className(id)}'s own fees`}
                  onClick={() => edit((m) => ({ classColumns: m.classColumns.filter((c) => c !== id) }))}
                >
                  ×
                </button>
              </th>
            ))}
            <th />
          </tr>
        </thead>
        <tbody>
          {model.lines.map((line, index) => (
            <tr key={line.id}>
              <td>
                <KitInput
                  placeholder="Fee name"
                  aria-label={`Fee name ${index + 1}`}
                  value={line.name}
                  onChange={(e) =>
                    edit((m) => ({
                      lines: m.lines.map((l) => (l.id === line.id ? { ...l, name: e.target.value } : l)),
                    }))
                  }
                />
              </td>
              {columns.map((column) => (
                <td key={column}>
                  <KitInput
                    type="number"
                    min={0}
                    step={0.01}
                    placeholder="0"
                    className={styles.amountInput}
                    aria-label={`${line.name || 'Fee'}, ${column === ALL_CLASSES ? 'all classes' : className(column)}`}
                    value={model.amounts[column]?.[line.id] ?? ''}
                    onChange={(e) => setAmount(column, line.id, e.target.value)}
                  />
                </td>
              ))}
              <td>
                <KitButton
                  kind="ghost"
                  aria-label={`Remove ${line.name || 'this fee'}`}
                  onClick={() => edit((m) => ({ lines: m.lines.filter((l) => l.id !== line.id) }))}
                >
                  ×
                </KitButton>
              </td>
            </tr>
          ))}
        </tbody>
        <tfoot>
          <tr>
            <th>Total per student</th>
            {columns.map((column) => (
              <th key={column}>{formatNaira(columnTotal(model, column))}</th>
            ))}
            <th />
          </tr>
        </tfoot>
      </table>
      <div className={styles.tabs}>
        <KitButton kind="ghost" onClick={() => edit((m) => ({ lines: [...m.lines, { id: nextRowId(), name: '' }] }))}>
          Add a fee
        </KitButton>
        <KitSelect
          aria-label="Give a class its own fees…"
          placeholder="Give a class its own fees…"
          value=""
          options={classes.filter((c) => !model.classColumns.includes(c.id)).map((c) => [c.id, c.name] as const)}
          onChange={(e) => {
            const id = e.target.value;
            if (id)
              edit((m) => ({
                classColumns: [...m.classColumns, id],
                amounts: { ...m.amounts, [id]: { ...m.amounts[ALL_CLASSES] } },
              }));
          }}
        />
        <label>
          Due date (optional){' '}
          <KitInput type="date" value={model.dueDate} onChange={(e) => edit(() => ({ dueDate: e.target.value }))} />
        </label>
      </div>
      <div className={styles.footer}>
        <span className={styles.muted}>
          {structure?.appliedAt
            ? `Last applied to students on ${new Date(structure.appliedAt).toLocaleDateString()}.`
            : 'Not applied to students yet.'}
          {model.dirty ? ' You have unsaved changes.' : ''}
        </span>
        <span className={styles.tabs}>
          <KitButton kind="ghost" disabled={saving.loading} onClick={() => void submit(false)}>
            Save only
          </KitButton>
          <KitButton
            disabled={saving.loading}
            title="Writes every student's bill for this term. Students adjusted by hand keep their own fees."
            onClick={() => void submit(true)}
          >
            {saving.loading ? 'Saving…' : 'Save and apply to students'}
          </KitButton>
        </span>
      </div>
    </div>
  );
}
