import { useMutation, useQuery } from '@apollo/client';
import { mdiCheckCircle, mdiEmail, mdiKey, mdiLock, mdiAccount } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '@/core/ui/kit/Button';
import { Input } from '@/core/ui/kit/Input';
import { useNotify } from '@/core/ui/kit/useNotify';
import { SCHOOL_BY_JOIN_CODE, STAFF_SELF_SIGNUP } from './signupDocuments';
import { NON_TEACHING_ROLES, ROLE_CATEGORIES, roleLabel } from './staffRoles';
import styles from './SignupCard.module.css';

export type StaffType = 'TEACHER' | 'NON_TEACHING_STAFF';

export interface StaffSignupForm {
  joinCode: string;
  title: string;
  firstName: string;
  lastName: string;
  email: string;
  password: string;
  role: string;
  roleCategory: string;
}

/** Whether the form may be sent; the server checks it again. */
export function staffSignupValid(form: StaffSignupForm, staffType: StaffType): boolean {
  const base =
    form.firstName.length >= 2 &&
    form.lastName.length >= 2 &&
    form.password.length >= 6 &&
    form.email.includes('@') &&
    form.joinCode.trim().length >= 4;
  return staffType === 'TEACHER' ? base : base && Boolean(form.role) && Boolean(form.roleCategory);
}

/** The self sign-up input: the title only when given, the role only for non-teaching staff. */
export function staffSignupInput(form: StaffSignupForm, staffType: StaffType) {
  return {
    joinCode: form.joinCode.trim().toUpperCase(),
    staffType,
    ...(form.title ? { title: form.title } : {}),
    firstName: form.firstName,
    lastName: form.lastName,
    email: form.email,
    password: form.password,
    ...(staffType === 'NON_TEACHING_STAFF' ? { role: form.role, roleCategory: form.roleCategory } : {}),
  };
}

const EMPTY: StaffSignupForm = {
  joinCode: '',
  title: '',
  firstName: '',
  lastName: '',
  email: '',
  password: '',
  role: '',
  roleCategory: '',
};

/** A teacher or non-teaching staff member asks to join a school by its join code. */
export function TeacherSignup({ staffType, title }: { staffType: StaffType; title: string }) {
  const notify = useNotify();
  const navigate = useNavigate();
  const [form, setForm] = useState(EMPTY);
  const [touched, setTouched] = useState<Partial<Record<keyof StaffSignupForm, boolean>>>({});
  const [done, setDone] = useState(false);
  const [signUp, { loading }] = useMutation(STAFF_SELF_SIGNUP);
  const code = form.joinCode.trim().toUpperCase();
  const lookup = useQuery(SCHOOL_BY_JOIN_CODE, {
    variables: { joinCode: code },
    skip: code.length < 6,
    fetchPolicy: 'network-only',
  });
  const signInPath = staffType === 'TEACHER' ? '/login/teacher' : '/login/non-teaching-staff';

  const set = (field: keyof StaffSignupForm) => (value: string | number) =>
    setForm((current) => ({ ...current, [field]: String(value) }));
  const touch = (field: keyof StaffSignupForm) => (value: boolean) =>
    setTouched((current) => ({ ...current, [field]: value }));

  const onSubmit = async (event: FormEvent) => {
    event.preventDefault();
    setTouched(Object.fromEntries(Object.keys(EMPTY).map((key) => [key, true])));
    if (!staffSignupValid(form, staffType)) {
      notify('error', 'Please fill in all fields correctly');
      return;
    }
    try {
      const { data } = await signUp({ variables: { input: staffSignupInput(form, staffType) } });
      if (data?.staffSelfSignup?.success === true) setDone(true);
    } catch (error) {
      notify('error', (error as Error).message);
    }
  };

  if (done) {
    return (
      <section className={`${styles.card} ${styles.confirm}`}>
        <Icon path={mdiCheckCircle} size={2} className={styles.ok} aria-hidden="true" />
        <h2>Thanks for signing up!</h2>
        <p>
          Your school&apos;s admin needs to approve your account before you can log in. You&apos;ll be able to sign in
          once approved.
        </p>
        <Button onClick={() => navigate(signInPath)}>Back to sign in</Button>
      </section>
    );
  }

  const school = lookup.data?.schoolByJoinCode as { name?: string } | null | undefined;
  return (
    <section className={styles.card}>
      <form className={styles.form} onSubmit={onSubmit}>
        <h1>{title}</h1>
        <label className={styles.form}>
          <input
            className={styles.select}
            aria-label="School join code"
            aria-invalid={Boolean(touched.joinCode) && form.joinCode.trim().length < 4}
            placeholder={
              touched.joinCode && form.joinCode.trim().length < 4 ? "Enter your school's join code" : 'School join code'
            }
            value={form.joinCode}
            onChange={(event) => set('joinCode')(event.target.value.toUpperCase())}
            onBlur={() => touch('joinCode')(true)}
          />
        </label>
        {code.length >= 6 && (
          <p className={styles.lookup} role="status">
            {lookup.loading
              ? 'Looking up school…'
              : school
                ? `Joining: ${school.name ?? ''}`
                : lookup.data
                  ? 'No school found with that code'
                  : ''}
          </p>
        )}
        <Input
          value={form.title}
          setValue={set('title')}
          len={20}
          id="title"
          path={mdiAccount}
          placeholderIfValid="Title (Mr, Mrs, Miss, Dr…), optional"
          placeholderIfInvalid="Title (Mr, Mrs, Miss, Dr…), optional"
        />
        <Input
          value={form.firstName}
          setValue={set('firstName')}
          min={2}
          id="firstName"
          path={mdiAccount}
          placeholderIfValid="First Name"
          placeholderIfInvalid="Please enter a valid name"
          IsTouched={touched.firstName}
          setIsTouched={touch('firstName')}
        />
        <Input
          value={form.lastName}
          setValue={set('lastName')}
          min={2}
          id="lastName"
          path={mdiAccount}
          placeholderIfValid="Last Name"
          placeholderIfInvalid="Please enter a valid name"
          IsTouched={touched.lastName}
          setIsTouched={touch('lastName')}
        />
        <Input
          value={form.email}
          setValue={set('email')}
          type="email"
          id="email"
          path={mdiEmail}
          placeholderIfValid="Email"
          placeholderIfInvalid="Please enter a valid email"
          IsTouched={touched.email}
          setIsTouched={touch('email')}
        />
        <Input
          value={form.password}
          setValue={set('password')}
          type="password"
          min={6}
          id="password"
          path={mdiLock}
          placeholderIfValid="Password"
          placeholderIfInvalid="Password must be at least 6 characters"
          IsTouched={touched.password}
          setIsTouched={touch('password')}
        />
        {staffType === 'NON_TEACHING_STAFF' && (
          <>
            <select
              className={styles.select}
              aria-label="Select role category"
              value={form.roleCategory}
              onChange={(event) => set('roleCategory')(event.target.value)}
            >
              <option value="">Select role category</option>
              {ROLE_CATEGORIES.map((category) => (
                <option key={category} value={category}>
                  {category}
                </option>
              ))}
            </select>
            <select
              className={styles.select}
              aria-label="Select role"
              value={form.role}
              onChange={(event) => set('role')(event.target.value)}
            >
              <option value="">Select role</option>
              {NON_TEACHING_ROLES.map((role) => (
                <option key={role} value={role}>
                  {roleLabel(role)}
                </option>
              ))}
            </select>
          </>
        )}
        <Button type="submit" disabled={loading} className={styles.primary}>
          <Icon path={mdiKey} size={0.7} aria-hidden="true" />
          {loading ? 'Signing up...' : 'Sign up'}
        </Button>
      </form>
      <p className={styles.row}>
        Already have an account?
        <button type="button" className={styles.link} onClick={() => navigate(signInPath)}>
          Sign in
        </button>
      </p>
    </section>
  );
}

export function TeacherSignupPage() {
  return <TeacherSignup staffType="TEACHER" title="Teacher Signup" />;
}

export function NonTeachingStaffSignupPage() {
  return <TeacherSignup staffType="NON_TEACHING_STAFF" title="Non-Teaching Staff Signup" />;
}
