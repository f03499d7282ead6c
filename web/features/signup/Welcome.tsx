import { useMutation } from '@apollo/client';
import { mdiArrowRight, mdiSchool } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '@/core/ui/kit/Button';
import { Input } from '@/core/ui/kit/Input';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { setSchool } from '@/core/app/store/schoolSlice';
import { mergeIntoSchool } from './mergeIntoSchool';
import { INFO_UPDATE } from './signupDocuments';
import { SignupBackdrop } from './SignupBackdrop';
import { MISSING_ACCOUNT } from './VerifyEmail';
import styles from './SignupCard.module.css';

export const MIN_SCHOOL_NAME = 9;

/** The notice for a school name that cannot be used, or null. */
export function schoolNameProblem(name: string): string | null {
  if (!name) return 'School must have a name';
  if (name.length < MIN_SCHOOL_NAME) return 'Name is too short';
  return null;
}

/** "/welcome": the school names itself before the set-up wizard. */
export function Welcome() {
  const school = useAppSelector((state) => state.school.school);
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const notify = useNotify();
  const [name, setName] = useState('');
  const [touched, setTouched] = useState(false);
  const [update, { loading }] = useMutation(INFO_UPDATE);

  const onSubmit = async (event: FormEvent) => {
    event.preventDefault();
    setTouched(true);
    const problem = schoolNameProblem(name);
    if (problem) return notify('error', problem);
    const id = typeof school.id === 'string' ? school.id : '';
    if (!id) return notify('error', MISSING_ACCOUNT);
    try {
      const { data } = await update({ variables: { input: { id, name } } });
      dispatch(setSchool(mergeIntoSchool(school, data?.infoUpdate)));
      navigate('/welcome/setup');
    } catch (error) {
      notify('error', (error as Error).message);
    }
  };

  return (
    <SignupBackdrop>
      <section className={`${styles.card} ${styles.wide}`}>
        <div className={styles.form}>
          <img className={styles.logo} src="/logo192.png" alt="app logo" />
          <h1>Transforming school management with ease</h1>
          <p>Track progress, streamline communication, and empower both students and teachers for a smarter future</p>
        </div>
        {loading ? (
          <Spinner message="Saving..." />
        ) : (
          <form className={styles.form} onSubmit={onSubmit}>
            <h2>Hop on board and let&apos;s make school life simpler and more fun!</h2>
            <p>Let’s get started. The next few pages will inspire you on the path forward.</p>
            <Input
              value={name}
              setValue={(value) => setName(String(value))}
              min={MIN_SCHOOL_NAME}
              path={mdiSchool}
              id="school-name"
              placeholderIfValid="Name of school"
              placeholderIfInvalid="Please enter a valid name"
              IsTouched={touched}
              setIsTouched={setTouched}
            />
            <Button type="submit" className={styles.primary}>
              Continue <Icon path={mdiArrowRight} size={0.7} aria-hidden="true" />
            </Button>
          </form>
        )}
      </section>
    </SignupBackdrop>
  );
}
