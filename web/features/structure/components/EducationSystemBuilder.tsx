import { mdiClose, mdiPlus, mdiTrashCanOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { KitDialog } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { assembleEducationSystem, percentageTotal, type EducationSystemDraft } from '../utils/assembleEducationSystem';
import type { EducationSystem } from '../utils/educationSystem';
import { validateEducationSystem } from '../utils/validateEducationSystem';
import styles from './EducationSystemBuilder.module.css';

export interface EducationSystemBuilderProps {
  onSave: (system: EducationSystem) => void;
  onCancel: () => void;
}

interface Keyed {
  key: string;
}
interface NameRow extends Keyed {
  name: string;
}
interface ComponentRow extends NameRow {
  percentage: number | string;
}
interface CategoryRow extends NameRow {
  classes: NameRow[];
}
interface Form {
  system: string;
  terms: NameRow[];
  components: ComponentRow[];
  categories: CategoryRow[];
}

// Row keys only tell React the rows apart; they grow for the life of the page and are never sent.
let lastKey = 0;
const nextKey = () => `es-${++lastKey}`;
const nameRow = (): NameRow => ({ key: nextKey(), name: '' });
const componentRow = (): ComponentRow => ({ key: nextKey(), name: '', percentage: '' });
const categoryRow = (): CategoryRow => ({ key: nextKey(), name: '', classes: [nameRow()] });

function emptyForm(): Form {
  return { system: '', terms: [nameRow()], components: [componentRow(), componentRow()], categories: [categoryRow()] };
}

function draftOf(form: Form): EducationSystemDraft {
  return {
    system: form.system,
    terms: form.terms.map((row) => row.name),
    components: form.components.map(({ name, percentage }) => ({ name, percentage })),
    categories: form.categories.map((category) => ({
      name: category.name,
      classes: category.classes.map((row) => row.name),
    })),
  };
}

function replaced<T extends Keyed>(rows: T[], key: string, change: Partial<T>): T[] {
  return rows.map((row) => (row.key === key ? { ...row, ...change } : row));
}
const without = <T extends Keyed>(rows: T[], key: string) => rows.filter((row) => row.key !== key);

/** The overlay where an administrator writes an education system of their own. */
export function EducationSystemBuilder({ onSave, onCancel }: EducationSystemBuilderProps) {
  const [form, setForm] = useState(emptyForm);
  const notify = useNotify();
  const total = percentageTotal(draftOf(form));
  const totalIsRight = Math.abs(total - 100) < 0.01;

  const update = (change: Partial<Form>) => setForm((current) => ({ ...current, ...change }));
  const updateCategory = (key: string, change: Partial<CategoryRow>) =>
    setForm((current) => ({ ...current, categories: replaced(current.categories, key, change) }));

  const useSystem = () => {
    const system = assembleEducationSystem(draftOf(form));
    const problem = validateEducationSystem(system);
    if (problem) notify('error', problem);
    else onSave(system);
  };

  return (
    <KitDialog className={styles.builder} labelledBy="es-builder-title" onClose={onCancel}>
      <div className={styles.titleRow}>
        <h2 id="es-builder-title">Build your own education system</h2>
        <button type="button" className={styles.icon} aria-label="Close" onClick={onCancel}>
          <Icon path={mdiClose} size={0.9} />
        </button>
      </div>

      <section className={styles.section}>
        <label className={styles.heading} htmlFor="es-system-name">
          System name
        </label>
        <input
          id="es-system-name"
          value={form.system}
          placeholder="e.g. My School's System"
          onChange={(event) => update({ system: event.target.value })}
        />
      </section>

      <section className={styles.section}>
        <h3 className={styles.heading}>Terms</h3>
        {form.terms.map((row, i) => (
          <div key={row.key} className={styles.row}>
            <input
              aria-label={`Term ${i + 1}`}
              value={row.name}
              placeholder="Term name"
              onChange={(event) => update({ terms: replaced(form.terms, row.key, { name: event.target.value }) })}
            />
            <RemoveButton what={`term ${i + 1}`} onClick={() => update({ terms: without(form.terms, row.key) })} />
          </div>
        ))}
        <AddButton text="Add term" onClick={() => update({ terms: [...form.terms, nameRow()] })} />
      </section>

      <section className={styles.section}>
        <h3 className={styles.heading}>
          Grading components{' '}
          <span className={totalIsRight ? styles.totalRight : styles.totalWrong}>
            ({Number(total.toFixed(3))}% of 100%)
          </span>
        </h3>
        {form.components.map((row, i) => (
          <div key={row.key} className={styles.row}>
            <input
              aria-label={`Grading component ${i + 1}`}
              value={row.name}
              placeholder="e.g. First CA"
              onChange={(event) =>
                update({ components: replaced(form.components, row.key, { name: event.target.value }) })
              }
            />
            <input
              aria-label={`Percentage of grading component ${i + 1}`}
              className={styles.percentage}
              type="number"
              min={0}
              max={100}
              value={row.percentage}
              placeholder="%"
              onChange={(event) => {
                const typed = event.target.value;
                const percentage = typed === '' ? '' : Number(typed);
                update({ components: replaced(form.components, row.key, { percentage }) });
              }}
            />
            <RemoveButton
              what={`grading component ${i + 1}`}
              onClick={() => update({ components: without(form.components, row.key) })}
            />
          </div>
        ))}
        <AddButton
          text="Add grading component"
          onClick={() => update({ components: [...form.components, componentRow()] })}
        />
      </section>

      <section className={styles.section}>
        <h3 className={styles.heading}>Categories &amp; classes</h3>
        {form.categories.map((category, c) => (
          <div key={category.key} className={styles.category}>
            <div className={styles.row}>
              <input
                aria-label={`Category ${c + 1}`}
                value={category.name}
                placeholder="Category name, e.g. Primary"
                onChange={(event) => updateCategory(category.key, { name: event.target.value })}
              />
              <RemoveButton
                what={`category ${c + 1}`}
                onClick={() => update({ categories: without(form.categories, category.key) })}
              />
            </div>
            {category.classes.map((row, i) => (
              <div key={row.key} className={`${styles.row} ${styles.classRow}`}>
                <input
                  aria-label={`Class ${i + 1} of category ${c + 1}`}
                  value={row.name}
                  placeholder="Class name, e.g. Primary 1"
                  onChange={(event) =>
                    updateCategory(category.key, {
                      classes: replaced(category.classes, row.key, { name: event.target.value }),
                    })
                  }
                />
                <RemoveButton
                  what={`class ${i + 1} of category ${c + 1}`}
                  onClick={() => updateCategory(category.key, { classes: without(category.classes, row.key) })}
                />
              </div>
            ))}
            <AddButton
              text="Add class"
              onClick={() => updateCategory(category.key, { classes: [...category.classes, nameRow()] })}
            />
          </div>
        ))}
        <AddButton text="Add category" onClick={() => update({ categories: [...form.categories, categoryRow()] })} />
      </section>

      <button type="button" className={styles.use} onClick={useSystem}>
        Use this system
      </button>
    </KitDialog>
  );
}

function AddButton({ text, onClick }: { text: string; onClick: () => void }) {
  return (
    <button type="button" className={styles.add} onClick={onClick}>
      <Icon path={mdiPlus} size={0.7} /> {text}
    </button>
  );
}

function RemoveButton({ what, onClick }: { what: string; onClick: () => void }) {
  return (
    <button type="button" className={styles.icon} aria-label={`Remove ${what}`} onClick={onClick}>
      <Icon path={mdiTrashCanOutline} size={0.75} />
    </button>
  );
}
